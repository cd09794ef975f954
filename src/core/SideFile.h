#pragma once

#include <QString>

#include <sys/stat.h>

// The file a toolkit run writes its updated document to: a new, empty, hidden file reserved
// beside the document (beside a link's target) before the run, so that no file of the
// user's is ever taken for output, and removed on every path that does not end in the
// document's replacement.
class SideFile {
public:
    // Reserves the side file and notes how `file` looks now. Throws HandlerFailure when no
    // side file can be made.
    explicit SideFile(const QString& file);
    ~SideFile();
    SideFile(const SideFile&) = delete;
    SideFile& operator=(const SideFile&) = delete;

    const QString& path() const { return path_; }
    // The file that is replaced: the listed file, or the target of a listed link.
    const QString& target() const { return target_; }

    // Puts the side file's document in the target's place. The target keeps its owner,
    // group, permission bits, ACL and extended attributes; a single name is replaced in one
    // rename, a file with several hard links is rewritten in place so every name sees the
    // change. Throws HandlerFailure, the target as it was, when the target was changed since
    // the reservation or its identity cannot be kept.
    void replaceTarget();

private:
    void keepIdentity();
    void rewriteInPlace();

    QString target_;
    QString path_;
    struct stat before_ {};
    bool keep_ = false;  // the side file holds the only whole copy of the new document
};
