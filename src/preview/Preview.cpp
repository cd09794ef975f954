// The field preview of a listed file.
