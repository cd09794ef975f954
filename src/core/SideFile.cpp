#include "SideFile.h"

#include "HandlerFailure.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>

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
    const QFileInfo listed(file);
    // Beside a link's target, so the final rename never crosses file systems.
    target_ = listed.isSymLink() && listed.exists() ? listed.canonicalFilePath() : file;
    if (::stat(QFile::encodeName(target_).constData(), &before_) != 0) {
        throw HandlerFailure(systemError());
    }
    QTemporaryFile reserved(QFileInfo(target_).absolutePath() +
                            QStringLiteral("/.quillset-XXXXXX"));
    reserved.setAutoRemove(false);
    if (!reserved.open()) {
        throw HandlerFailure(QStringLiteral("no side file can be made beside it: ") +
                             reserved.errorString());
    }
    path_ = reserved.fileName();
}

SideFile::~SideFile() {
    if (!path_.isEmpty() && !keep_) {
        QFile::remove(path_);
    }
}

void SideFile::replaceTarget() {
    struct stat now {};
    if (::stat(QFile::encodeName(target_).constData(), &now) != 0 || now.st_dev != before_.st_dev ||
        now.st_ino != before_.st_ino || now.st_size != before_.st_size ||
        !sameTimes(now.st_mtim, before_.st_mtim)) {
        throw HandlerFailure(QStringLiteral(
            "it was changed by another program while the toolkit ran, and is left as it is now"));
    }
    if (now.st_nlink > 1) {
        rewriteInPlace();  // the side file is removed with this object
        return;
    }
    keepIdentity();
    if (::rename(QFile::encodeName(path_).constData(), QFile::encodeName(target_).constData()) !=
        0) {
        throw HandlerFailure(systemError() + QStringLiteral(": ") + target_);
    }
    path_.clear();  // nothing of ours is left under that name
}

void SideFile::keepIdentity() {
    const QByteArray side = QFile::encodeName(path_);
    const QByteArray target = QFile::encodeName(target_);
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
    const Descriptor in{::open(QFile::encodeName(path_).constData(), O_RDONLY | O_CLOEXEC)};
    const Descriptor out{::open(QFile::encodeName(target_).constData(), O_WRONLY | O_CLOEXEC)};
    struct stat side {};
    if (in.fd < 0 || out.fd < 0 || ::fstat(in.fd, &side) != 0) {
        throw HandlerFailure(systemError() + QStringLiteral(": ") + target_);
    }
    // The room is claimed before the first byte is overwritten: a full disk stops us here.
    if (side.st_size > before_.st_size && ::fallocate(out.fd, 0, 0, side.st_size) != 0 &&
        errno != EOPNOTSUPP) {
        throw HandlerFailure(systemError() + QStringLiteral(": ") + target_);
    }
    std::vector<char> buffer(1 << 20);
    off_t offset = 0;
    bool whole = true;
    while (whole && offset < side.st_size) {
        const ssize_t got = ::pread(in.fd, buffer.data(), buffer.size(), offset);
        whole = got > 0 &&
                ::pwrite(out.fd, buffer.data(), static_cast<std::size_t>(got), offset) == got;
        offset += qMax<ssize_t>(got, 0);
    }
    if (!whole || ::ftruncate(out.fd, side.st_size) != 0 || ::fsync(out.fd) != 0) {
        keep_ = true;
        throw HandlerFailure(QStringLiteral("it could not be rewritten in place (%1); its new "
                                            "content is kept in %2")
                                 .arg(systemError(), path_));
    }
}
