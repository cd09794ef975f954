// SPDX-License-Identifier: GPL-3.0-or-later
#include "RewriteIntent.h"

#include "HandlerFailure.h"
#include "PathHelpers.h"
#include "RunRecord.h"

#include <QCryptographicHash>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <vector>

namespace {

// A 10000-byte document has three pages (4096, 4096 and 1808 bytes) and so 24 hash bytes, 48 hex
// characters on its pages line.
constexpr off_t kPage = 4096;
constexpr int kHashBytes = 8;  // tells a page from another, not from an adversary's
constexpr auto kHash = QCryptographicHash::Blake2b_256;

// The default reads errno at the call, so a caller that makes another system call first saves
// errno and passes it in.
QString systemError(int error = errno) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// Closes on leaving scope, so each throw and early return below closes what was opened; a failed
// open's negative value is skipped.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
};

// "a/b" gives "a", "/b" gives "/", and a bare "b" gives "."; the result is the folder that
// syncFolder makes durable.
QByteArray folderOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    return slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
}

// A file as seen: identity, size and both times (the change time no program can set back).
QByteArray describeFile(const struct stat& st, const QByteArray& path) {
    // Seven numbers, each followed by a space, then the path in hex, so a space or newline in a
    // path cannot break the line; with its kind word in front it has the nine parts readFile
    // expects.
    QByteArray line;
    for (const qint64 n :
         {qint64(st.st_dev), qint64(st.st_ino), qint64(st.st_size), qint64(st.st_mtim.tv_sec),
          qint64(st.st_mtim.tv_nsec), qint64(st.st_ctim.tv_sec), qint64(st.st_ctim.tv_nsec)}) {
        line += QByteArray::number(n) + ' ';
    }
    return line + path.toHex();
}

struct Seen {
    struct stat st {};
    QByteArray path;
};

// Rebuilds only the fields describeFile wrote, the rest of stat left zero; a wrong part count,
// another kind word or a number that does not parse gives nullopt.
std::optional<Seen> readFile(const QByteArray& line, const QByteArray& kind) {
    const QList<QByteArray> parts = line.split(' ');
    if (parts.size() != 9 || parts[0] != kind) {
        return std::nullopt;
    }
    qint64 n[7];
    for (int i = 0; i < 7; ++i) {
        bool ok = false;
        n[i] = parts[i + 1].toLongLong(&ok);
        if (!ok) {
            return std::nullopt;
        }
    }
    Seen seen;
    seen.st.st_dev = dev_t(n[0]);
    seen.st.st_ino = ino_t(n[1]);
    seen.st.st_size = off_t(n[2]);
    seen.st.st_mtim = {time_t(n[3]), long(n[4])};
    seen.st.st_ctim = {time_t(n[5]), long(n[6])};
    seen.path = QByteArray::fromHex(parts[8]);
    return seen;
}

bool sameState(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
           a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

// Loops over short reads; an error or an end of file before `size` bytes gives false, so a file
// that shrank fails.
bool readAt(int fd, char* data, off_t size, off_t at) {
    while (size > 0) {
        const ssize_t got = ::pread(fd, data, size_t(size), at);
        if (got <= 0) {
            return false;
        }
        data += got;
        size -= got;
        at += got;
    }
    return true;
}

QByteArray pageHash(const char* data, off_t size) {
    return QCryptographicHash::hash(QByteArrayView(data, size), kHash).left(kHashBytes);
}

// Whether the document holds nothing but what the rewrite could have left: each page as it
// was, as the side file has it, or zeros past the old end (the room claimed), and a size
// between the old and the new.
bool onlyOurWrites(int document, int side, off_t oldSize, off_t newSize,
                   const QByteArray& oldPages) {
    struct stat now {};
    if (::fstat(document, &now) != 0 || now.st_size < qMin(oldSize, newSize) ||
        now.st_size > qMax(oldSize, newSize)) {
        return false;
    }
    std::vector<char> mine(kPage);
    std::vector<char> theirs(kPage);
    for (off_t at = 0; at < now.st_size; at += kPage) {
        const off_t end = qMin(at + kPage, now.st_size);
        if (!readAt(document, mine.data(), end - at, at)) {
            return false;
        }
        if (end <= newSize && readAt(side, theirs.data(), end - at, at) &&
            std::memcmp(mine.data(), theirs.data(), size_t(end - at)) == 0) {
            continue;
        }
        // Up to the old end as it was, and zeros after it.
        const off_t oldEnd = qBound(at, oldSize, end);
        const qsizetype page = qsizetype(at / kPage);
        if (oldEnd > at &&
            pageHash(mine.data(), oldEnd - at) != oldPages.mid(page * kHashBytes, kHashBytes)) {
            return false;
        }
        for (off_t i = oldEnd - at; i < end - at; ++i) {
            if (mine[size_t(i)] != 0) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

RewriteIntent::RewriteIntent(int document, const QByteArray& documentPath, int side,
                             const QByteArray& sidePath) {
    struct stat was {};
    struct stat sideSeen {};
    // The new document must outlive a power cut before the old one is touched.
    if (::fsync(side) != 0 || !RunRecord::syncFolder(folderOf(sidePath)) ||
        ::fstat(document, &was) != 0 || ::fstat(side, &sideSeen) != 0) {
        throw HandlerFailure(QStringLiteral("its new content cannot be made durable (%1); it is "
                                            "left as it was")
                                 .arg(systemError()));
    }
    // One hash per page of the document as it is now, the last page only up to its size, just as
    // onlyOurWrites rehashes it.
    QByteArray pages;
    pages.reserve(qsizetype((was.st_size + kPage - 1) / kPage) * kHashBytes);
    std::vector<char> buffer(kPage);
    for (off_t at = 0; at < was.st_size; at += kPage) {
        const off_t size = qMin(kPage, was.st_size - at);
        if (!readAt(document, buffer.data(), size, at)) {
            throw HandlerFailure(systemError());
        }
        pages += pageHash(buffer.data(), size);
    }
    // Five lines ending in "end": resume takes a record without that last line as cut off while
    // written and drops it.
    const QByteArray text =
        "quillset in-place rewrite\ndocument " + describeFile(was, documentPath) + "\nside " +
        describeFile(sideSeen, sidePath) + "\npages " + pages.toHex() + "\nend\n";
    QByteArray stem;
    try {
        stem = RunRecord::ownStem();
    } catch (const std::runtime_error& e) {
        throw HandlerFailure(QStringLiteral("no record of its rewrite can be kept (%1); it is "
                                            "left as it was")
                                 .arg(QString::fromStdString(e.what())));
    }
    // mkostemp replaces the six Xs in path_'s own buffer, so path_ ends up holding the record's
    // real name for done.
    path_ = stem + "-intent-XXXXXX";
    const Descriptor record{::mkostemp(path_.data(), O_CLOEXEC)};
    // A short write counts as failure; the record is durable only after its own fsync and the sync
    // of its folder entry.
    const bool written = record.fd >= 0 &&
                         ::write(record.fd, text.constData(), size_t(text.size())) == text.size() &&
                         ::fsync(record.fd) == 0 && RunRecord::syncFolder(folderOf(stem));
    if (!written) {
        // errno is saved before unlink can change it; the half-written record is removed only when
        // mkostemp created it.
        const int error = errno;
        if (record.fd >= 0) {
            ::unlink(path_.constData());
        }
        throw HandlerFailure(QStringLiteral("no record of its rewrite can be kept (%1); it is "
                                            "left as it was")
                                 .arg(systemError(error)));
    }
}

void RewriteIntent::done() {
    if (::unlink(path_.constData()) != 0 || !RunRecord::syncFolder(folderOf(path_))) {
        throw HandlerFailure(systemError());
    }
}

bool RewriteIntent::copyOver(int from, int to, off_t size) {
    struct stat was {};
    if (::fstat(to, &was) != 0) {
        return false;
    }
    // Room is claimed only when the copy grows the document; a file system without fallocate
    // (EOPNOTSUPP) goes on without that early stop.
    if (size > was.st_size && ::fallocate(to, 0, 0, size) != 0 && errno != EOPNOTSUPP) {
        return false;
    }
    std::vector<char> buffer(1 << 20);
    for (off_t offset = 0; offset < size;) {
        const ssize_t got = ::pread(from, buffer.data(), buffer.size(), offset);
        if (got <= 0) {
            errno = got == 0 ? EIO : errno;  // the side file shrank
            return false;
        }
        if (::pwrite(to, buffer.data(), size_t(got), offset) != got) {
            return false;
        }
        offset += got;
    }
    // The truncate, after every byte is written, cuts any old tail past `size`, and fsync makes
    // the result durable.
    return ::ftruncate(to, size) == 0 && ::fsync(to) == 0;
}

// A whole record ends in a newline and so splits into six pieces, the last empty; fewer than five
// means it was cut short.
QString RewriteIntent::resume(const QByteArray& path, QByteArray* sideKept) {
    const QList<QByteArray> lines = RunRecord::readWhole(path).split('\n');
    const auto document = lines.size() > 4 ? readFile(lines[1], "document") : std::nullopt;
    const auto side = lines.size() > 4 ? readFile(lines[2], "side") : std::nullopt;
    if (lines.size() < 5 || lines[0] != "quillset in-place rewrite" || !document || !side ||
        !lines[3].startsWith("pages ") || lines[4] != "end") {
        // Cut off while it was written: nothing was overwritten yet.
        ::unlink(path.constData());
        return {};
    }
    const QByteArray pages = QByteArray::fromHex(lines[3].mid(6));
    const QString shownDocument = NameShown(NameFromBytes(document->path));
    const QString shownSide = NameShown(NameFromBytes(side->path));
    // Keeps the side file for the person and drops the record, so the document is not tried again
    // at the next start.
    const auto leave = [&](const QString& why) {
        *sideKept = side->path;
        ::unlink(path.constData());
        return QStringLiteral(
                   "%1: a change cut off while the file was rewritten in place was "
                   "not completed: %2. The new content is kept in %3.")
            .arg(shownDocument, why, shownSide);
    };

    // O_NOFOLLOW refuses a symbolic link at the name, and O_NONBLOCK keeps open from waiting on a
    // FIFO put in its place.
    const Descriptor from{
        ::open(side->path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK)};
    struct stat sideNow {};
    // A side file missing or differing in any recorded field is not copied; its name still goes to
    // sideKept, so KilledRuns deletes nothing now at that name.
    if (from.fd < 0 || ::fstat(from.fd, &sideNow) != 0 || !sameState(sideNow, side->st)) {
        *sideKept = side->path;
        ::unlink(path.constData());
        return QStringLiteral(
                   "%1: a change cut off while the file was rewritten in place was "
                   "not completed: its new content in %2 is gone or was changed. "
                   "The file may be damaged.")
            .arg(shownDocument, shownSide);
    }
    const Descriptor to{
        ::open(document->path.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK)};
    struct stat now {};
    // The name must still lead to the same regular file, by device and inode, that the record
    // describes.
    if (to.fd < 0 || ::fstat(to.fd, &now) != 0 || !S_ISREG(now.st_mode) ||
        now.st_dev != document->st.st_dev || now.st_ino != document->st.st_ino) {
        return leave(QStringLiteral("its name no longer leads to the file"));
    }
    // The hash count must fit the recorded old size: 10000 bytes needs (10000 + 4095) / 4096 = 3
    // pages, 24 bytes.
    if (pages.size() != (document->st.st_size + kPage - 1) / kPage * kHashBytes ||
        !onlyOurWrites(to.fd, from.fd, document->st.st_size, side->st.st_size, pages)) {
        return leave(QStringLiteral("it was changed since"));
    }
    // The record stays and the side file is spared, so KilledRuns keeps the record for another
    // try.
    if (!copyOver(from.fd, to.fd, side->st.st_size)) {
        // The record stays: the next start tries again.
        *sideKept = side->path;
        return QStringLiteral(
                   "%1: a change cut off while the file was rewritten in place could "
                   "not be completed (%2); its new content is kept in %3.")
            .arg(shownDocument, systemError(), shownSide);
    }
    // The record goes before the side file: a kill between the two leaves a side file with no
    // record, while the other order would leave a record whose side file is gone, reported as
    // possible damage.
    if (::unlink(path.constData()) != 0 || !RunRecord::syncFolder(folderOf(path))) {
        return QStringLiteral("%1: completed, but its record %2 cannot be removed (%3)")
            .arg(shownDocument, NameShown(NameFromBytes(path)), systemError());
    }
    ::unlink(side->path.constData());
    return QStringLiteral(
               "%1: a change cut off while the file was rewritten in place was "
               "completed.")
        .arg(shownDocument);
}
