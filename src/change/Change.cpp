// The fields window and the batch change.
