// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <sys/stat.h>

// The file a toolkit run writes its updated document to: a new, empty, hidden file reserved
// beside the document (beside a link's target) before the run, so that no file of the
// user's is ever taken for output, and removed on every path that does not end in the
// document's replacement.
class SideFile {
public:
    // Opens `file` (a link resolved this once), reserves the side file beside what it
    // opened and notes how that looks now. Throws HandlerFailure when either cannot be had.
    explicit SideFile(const QString& file);
    ~SideFile();
    SideFile(const SideFile&) = delete;
    SideFile& operator=(const SideFile&) = delete;

    const QString& path() const { return path_; }
    // The document as opened at the reservation, for the toolkit to read: "/dev/fd/N", N
    // to be handed over to it (RunAndWait).
    QString toolkitInput() const;
    int descriptor() const { return opened_; }
    // The folder the side file lies in, opened, and the side file's name in it: the
    // toolkit works there and writes to that name, whatever bytes the folder's path holds.
    int folder() const { return folder_; }
    // The side file itself, empty and open for writing: a served toolkit writes into it.
    int reserved() const { return reserved_; }
    QString name() const { return path_.mid(path_.lastIndexOf(QLatin1Char('/')) + 1); }
    // The file that is replaced: the listed file, or the target of a listed link.
    const QString& target() const { return target_; }

    // Puts the side file's document in the target's place. The target keeps its owner,
    // group, permission bits, ACL and extended attributes; a single name is replaced in one
    // rename, a file with several hard links is rewritten in place so every name sees the
    // change. Throws HandlerFailure, the target as it was, when the side file holds no PDF
    // (empty, no "%PDF-" in its first KB, or too small for one), the target was changed
    // since the reservation (identity, size, modification or change time) or its identity
    // cannot be kept. The side file reaches the disk before it takes the target's name.
    void replaceTarget();
    // Starts writing the side file to disk, so that several of them go at once before each
    // replaceTarget() waits for its own.
    void startSync() const;
    // Makes a replacement by rename durable: syncs the folder (one sync serves every rename
    // made in it before). Throws HandlerFailure when the folder cannot be synced.
    void syncFolder() const;
    // Whether replaceTarget() renamed (a rewrite in place syncs what it wrote itself).
    bool renamed() const { return renamed_; }
    bool sameFolder(const SideFile& other) const;

private:
    void checkDocument() const;
    // A toolkit killed outright leaves its temporary file, "<side file>.pdftk-XXXXXX", beside
    // ours; once we give the side file up its run is over and nobody else removes it.
    void removeToolkitLeftovers() const;
    void keepIdentity();
    void rewriteInPlace();

    QString target_;
    QString path_;
    int opened_ = -1;
    int folder_ = -1;
    int reserved_ = -1;
    struct stat before_ {};
    bool keep_ = false;  // the side file holds the only whole copy of the new document
    bool renamed_ = false;
};
