// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <sys/stat.h>

// The way back from a kill during the in-place rewrite of a document (one with several hard
// links, which a rename would split). Before the first byte is overwritten, a small record is
// made durable in this program's part of the state folder (RunRecord): the document as it was
// (device, inode, size, times, a hash of each 4 KB page) and the checked side file holding the
// new document. It is removed once the new document is durable. A later start finds the record
// of an ended program and copies the side file over the document again, unless the document
// holds anything but old pages, new pages and the zeros of room claimed: then it was changed
// after the kill, and it is left alone and the side file kept.
class RewriteIntent {
public:
    // Notes the rewrite of `document` (opened for reading and writing) from `side`, durably.
    // Throws HandlerFailure when it cannot be, before anything is overwritten.
    RewriteIntent(int document, const QByteArray& documentPath, int side,
                  const QByteArray& sidePath);
    // Removes the record, durably, once the document is whole again. Throws HandlerFailure.
    void done();

    // Copies `size` bytes of `from` over `to` in place: the room claimed first (a full disk
    // stops it before a byte is overwritten), then the bytes, the length, a sync. False, with
    // errno set, on any failure.
    static bool copyOver(int from, int to, off_t size);

    // What a later start does with the record at `path` of an ended program: roll forward,
    // or leave the document alone. Returns the line that tells the person; `sideKept` gets
    // the side file when it is left for the person.
    static QString resume(const QByteArray& path, QByteArray* sideKept);

private:
    QByteArray path_;
};
