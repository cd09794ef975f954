// SPDX-License-Identifier: GPL-3.0-or-later
#include "SideFile.h"

#include "HandlerFailure.h"
#include "RewriteIntent.h"
#include "RunRecord.h"

#include "PathHelpers.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <climits>

#include <cerrno>
#include <cstring>
#include <vector>

namespace {

QString systemError(int error = errno) {
    return QString::fromLocal8Bit(std::strerror(error));
}

bool sameTimes(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// Fewer bytes than the header, a catalog, an empty page tree and a trailer take.
constexpr off_t kSmallestDocument = 64;
constexpr qint64 kHeaderWithin = 1024;

// The change time moves with every write and no program can set it back, so a save that
// kept the size and restored the modification time is seen too.
bool unchangedSince(const struct stat& before, const struct stat& now) {
    return now.st_dev == before.st_dev && now.st_ino == before.st_ino &&
           now.st_size == before.st_size && sameTimes(now.st_mtim, before.st_mtim) &&
           sameTimes(now.st_ctim, before.st_ctim);
}

// An open file's path as the kernel names it; empty when it cannot be had.
QByteArray kernelPathOf(int fd) {
    char path[PATH_MAX];
    const ssize_t length = ::readlink(
        QStringLiteral("/proc/self/fd/%1").arg(fd).toLatin1().constData(), path, sizeof path);
    return length <= 0 || length >= static_cast<ssize_t>(sizeof path) ? QByteArray()
                                                                      : QByteArray(path, length);
}

// Closes a descriptor on every way out.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
};

}  // namespace

SideFile::SideFile(const QString& file) {
    const QByteArray listed = NameToBytes(file);
    // Opened once: the toolkit reads this very file through the descriptor, and only it is
    // ever replaced, whoever repoints a link meanwhile. A fifo must not hold the run up.
    opened_ = ::open(listed.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (opened_ < 0 || ::fstat(opened_, &before_) != 0) {
        throw HandlerFailure(systemError());
    }
    struct stat name {};
    if (::lstat(listed.constData(), &name) == 0 && S_ISLNK(name.st_mode)) {
        // Where that one resolution led, as the kernel names the opened file; beside it, so
        // the final rename never crosses file systems.
        const QByteArray resolved = kernelPathOf(opened_);
        if (resolved.isEmpty()) {
            throw HandlerFailure(QStringLiteral("where its link leads cannot be read"));
        }
        target_ = NameFromBytes(resolved);
    } else {
        target_ = file;
    }
    const qsizetype slash = target_.lastIndexOf(QLatin1Char('/'));
    const QByteArray folder = slash < 0    ? QByteArray(".")
                              : slash == 0 ? QByteArray("/")
                                           : NameToBytes(target_.left(slash));
    folder_ = ::open(folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    // Named as this program's own, in the folder as the kernel names it (a later start may
    // work elsewhere): a kill leaves it to the next start to remove.
    const QByteArray where = folder_ < 0 ? QByteArray() : kernelPathOf(folder_);
    QByteArray reserved = where.isEmpty()
                              ? folder + "/.quillset-XXXXXX"
                              : RunRecord::ownNames("side", where, ".quillset-") + "XXXXXX";
    const int made = folder_ < 0 ? -1 : ::mkostemp(reserved.data(), O_CLOEXEC);
    if (made < 0) {
        throw HandlerFailure(QStringLiteral("no side file can be made beside it: ") +
                             systemError());
    }
    reserved_ = made;
    path_ = NameFromBytes(reserved);
}

SideFile::~SideFile() {
    if (!path_.isEmpty() && !keep_) {
        ::unlink(NameToBytes(path_).constData());
        removeToolkitLeftovers();
    }
    for (const int fd : {opened_, folder_, reserved_}) {
        if (fd >= 0) {
            ::close(fd);
        }
    }
}

void SideFile::removeToolkitLeftovers() const {
    const QByteArray prefix = NameToBytes(name()) + ".pdftk-";
    const int listing = ::openat(folder_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = listing < 0 ? nullptr : ::fdopendir(listing);
    if (!dir) {
        if (listing >= 0) {
            ::close(listing);
        }
        return;
    }
    while (const dirent* entry = ::readdir(dir)) {
        struct stat st {};
        if (std::strlen(entry->d_name) == std::size_t(prefix.size()) + 6 &&
            std::memcmp(entry->d_name, prefix.constData(), std::size_t(prefix.size())) == 0 &&
            ::fstatat(folder_, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(st.st_mode) && st.st_uid == ::geteuid()) {
            ::unlinkat(folder_, entry->d_name, 0);
        }
    }
    ::closedir(dir);
}

QString SideFile::toolkitInput() const {
    return QStringLiteral("/dev/fd/%1").arg(opened_);
}

void SideFile::checkDocument() const {
    // Whatever the toolkit's status said: another pdftk, or a broken install, may end well
    // having written nothing.
    const Descriptor side{::open(NameToBytes(path_).constData(), O_RDONLY | O_CLOEXEC)};
    QByteArray head(kHeaderWithin, '\0');
    struct stat st {};
    const ssize_t got = side.fd < 0 ? -1 : ::pread(side.fd, head.data(), head.size(), 0);
    if (got < 0 || ::fstat(side.fd, &st) != 0 || st.st_size < kSmallestDocument ||
        !head.left(got).contains(QByteArrayLiteral("%PDF-"))) {
        throw HandlerFailure(QStringLiteral("the toolkit wrote no PDF document"));
    }
}

void SideFile::replaceTarget() {
    checkDocument();
    struct stat now {};
    if (::stat(NameToBytes(target_).constData(), &now) != 0 || now.st_dev != before_.st_dev ||
        now.st_ino != before_.st_ino) {
        throw HandlerFailure(QStringLiteral(
            "its name leads to another file than the one read (moved or replaced while the "
            "toolkit ran); both are left as they are"));
    }
    if (!unchangedSince(before_, now)) {
        throw HandlerFailure(QStringLiteral(
            "it was changed by another program while the toolkit ran, and is left as it is now"));
    }
    if (now.st_nlink > 1) {
        rewriteInPlace();  // the side file is removed with this object
        return;
    }
    keepIdentity();
    // A served toolkit leaves this to us; a rename of a side file still in memory could
    // leave an empty document after a power cut.
    if (::fsync(reserved_) != 0) {
        throw HandlerFailure(
            QStringLiteral("its new version could not be synced to disk (%1); it is left as it was")
                .arg(systemError()));
    }
    if (::rename(NameToBytes(path_).constData(), NameToBytes(target_).constData()) != 0) {
        throw HandlerFailure(systemError() + QStringLiteral(": ") + target_);
    }
    path_.clear();  // nothing of ours is left under that name
    renamed_ = true;
}

void SideFile::startSync() const {
    ::sync_file_range(reserved_, 0, 0, SYNC_FILE_RANGE_WRITE);
}

void SideFile::syncFolder() const {
    // Until the folder is on disk, a power cut may bring the old document back.
    const Descriptor folder{::openat(folder_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (folder.fd < 0 || ::fsync(folder.fd) != 0) {
        throw HandlerFailure(QStringLiteral("it was replaced, but its folder could not be synced "
                                            "to disk (%1): a power cut may undo the change")
                                 .arg(systemError()));
    }
}

bool SideFile::sameFolder(const SideFile& other) const {
    struct stat mine {};
    struct stat theirs {};
    return ::fstat(folder_, &mine) == 0 && ::fstat(other.folder_, &theirs) == 0 &&
           mine.st_dev == theirs.st_dev && mine.st_ino == theirs.st_ino;
}

void SideFile::keepIdentity() {
    const QByteArray side = NameToBytes(path_);
    const QByteArray target = NameToBytes(target_);
    struct stat mine {};
    if (::stat(side.constData(), &mine) != 0) {
        throw HandlerFailure(systemError() + QStringLiteral(": ") + path_);
    }
    // Never a file silently taken over by whoever runs the program.
    if ((mine.st_uid != before_.st_uid || mine.st_gid != before_.st_gid) &&
        ::chown(side.constData(), before_.st_uid, before_.st_gid) != 0) {
        throw HandlerFailure(
            QStringLiteral("its owner and group cannot be kept (%1)").arg(systemError()));
    }
    // After the owner: a change of owner clears the set-ID bits.
    if (::chmod(side.constData(), before_.st_mode & 07777) != 0) {
        throw HandlerFailure(
            QStringLiteral("its permissions cannot be kept (%1)").arg(systemError()));
    }
    // Extended attributes, the ACL among them (system.posix_acl_access).
    ssize_t size = ::listxattr(target.constData(), nullptr, 0);
    if (size < 0 && (errno == ENOTSUP || errno == ENOSYS)) {
        return;
    }
    std::vector<char> names(static_cast<std::size_t>(qMax<ssize_t>(size, 0)));
    if (size > 0) {
        size = ::listxattr(target.constData(), names.data(), names.size());
    }
    if (size < 0) {
        throw HandlerFailure(
            QStringLiteral("its extended attributes cannot be read (%1)").arg(systemError()));
    }
    for (const char* name = names.data(); name < names.data() + size;
         name += std::strlen(name) + 1) {
        std::vector<char> value(static_cast<std::size_t>(
            qMax<ssize_t>(::getxattr(target.constData(), name, nullptr, 0), 0)));
        const ssize_t length = ::getxattr(target.constData(), name, value.data(), value.size());
        if (length < 0 || ::setxattr(side.constData(), name, value.data(),
                                     static_cast<std::size_t>(length), 0) != 0) {
            throw HandlerFailure(QStringLiteral("its extended attribute %1 cannot be kept (%2)")
                                     .arg(QString::fromLocal8Bit(name), systemError()));
        }
    }
}

void SideFile::rewriteInPlace() {
    const Descriptor in{::open(NameToBytes(path_).constData(), O_RDONLY | O_CLOEXEC)};
    const Descriptor out{::open(NameToBytes(target_).constData(), O_RDWR | O_CLOEXEC)};
    struct stat side {};
    struct stat written {};
    if (in.fd < 0 || out.fd < 0 || ::fstat(in.fd, &side) != 0 || ::fstat(out.fd, &written) != 0) {
        throw HandlerFailure(systemError() + QStringLiteral(": ") + target_);
    }
    if (written.st_dev != before_.st_dev || written.st_ino != before_.st_ino) {
        throw HandlerFailure(QStringLiteral("it was replaced while the toolkit ran"));
    }
    // Not atomic: a kill half-way is put right by the next start from this record.
    RewriteIntent intent(out.fd, NameToBytes(target_), in.fd, NameToBytes(path_));
    if (!RewriteIntent::copyOver(in.fd, out.fd, side.st_size)) {
        keep_ = true;  // and the record stays: the next start completes the rewrite
        throw HandlerFailure(QStringLiteral("it could not be rewritten in place (%1); its new "
                                            "content is kept in %2")
                                 .arg(systemError(), path_));
    }
    intent.done();
}
