// SPDX-License-Identifier: GPL-3.0-or-later
#include "RunRecord.h"

#include "PathHelpers.h"

#include <QDir>
#include <QSet>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <mutex>
#include <stdexcept>

namespace {

// The message reads, for example: No state folder: "/h/.local/state/quillset" cannot be made.
[[noreturn]] void noStateFolder(const QString& folder, const QString& why) {
    throw std::runtime_error(
        QStringLiteral("No state folder: \"%1\" %2.").arg(folder, why).toStdString());
}

// The lock and log of this program, removed at a normal exit.
struct OwnRecord {
    // Guards stem, lockFd, logFd and noted for threads that call ownStem and ownNames at once.
    std::mutex lock;
    QByteArray stem;
    int lockFd = -1;
    int logFd = -1;
    // Prefixes already written to the log, so each folder gets exactly one line.
    QSet<QByteArray> noted;

    ~OwnRecord() {
        // While intent files remain, the lock and log stay on disk. The lock is still released
        // when the process ends, so a later start's forEachEnded can take it.
        if (stem.isEmpty() || !RunRecord::intentsOf(stem).isEmpty()) {
            return;  // a rewrite that failed half-way stays for the next start to complete
        }
        // The log before the lock: a log is never without the lock that says whether it lives.
        ::unlink((stem + ".log").constData());
        ::unlink((stem + ".lock").constData());
        ::close(logFd);
        ::close(lockFd);
    }
};

OwnRecord& own() {
    // A function-local static is made on first use and destroyed at a normal exit, which is when
    // ~OwnRecord removes the record.
    static OwnRecord record;
    return record;
}

// Takes the lock of `stem` when it is free and still the file its name leads to.
int takeLock(const QByteArray& stem) {
    const QByteArray path = stem + ".lock";
    const int fd = ::open(path.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        return -1;
    }
    struct stat held {};
    struct stat named {};
    // Three things are checked: the lock is free, the file held is still the one the name leads to
    // (a cleanup may have removed or replaced it after our open), and the file is ours. If any
    // fails, the stem is skipped.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(fd, &held) != 0 ||
        ::lstat(path.constData(), &named) != 0 || held.st_dev != named.st_dev ||
        held.st_ino != named.st_ino || held.st_uid != ::geteuid()) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

QByteArray RunRecord::readWhole(const QByteArray& path) {
    QByteArray whole;
    // A failed open returns empty. A read error stops with what was read so far.
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    char buffer[65536];
    ssize_t got = 0;
    while (fd >= 0 && (got = ::read(fd, buffer, sizeof buffer)) > 0) {
        whole.append(buffer, got);
    }
    if (fd >= 0) {
        ::close(fd);
    }
    return whole;
}

QString RunRecord::stateFolder() {
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    // A value that is unset or not absolute is ignored, as the XDG base directory rules require.
    if (!base.startsWith(QLatin1Char('/'))) {
        const QString home = QDir::homePath();
        if (home.isEmpty() || home == QLatin1String("/")) {
            noStateFolder(QStringLiteral("quillset"),
                          QStringLiteral("has no place (no home folder)"));
        }
        base = home + QStringLiteral("/.local/state");
    }
    const QString folder = base + QStringLiteral("/quillset");
    const QByteArray bytes = NameToBytes(folder);
    // mkpath makes base with default modes, but the last folder is made 0700 itself. An existing
    // folder is accepted here and checked below.
    if (!QDir().mkpath(base) || (::mkdir(bytes.constData(), 0700) != 0 && errno != EEXIST)) {
        noStateFolder(folder, QStringLiteral("cannot be made"));
    }
    struct stat st {};
    // lstat refuses a link put in place of the folder, since a link is not a folder.
    if (::lstat(bytes.constData(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        noStateFolder(folder, QStringLiteral("is not a folder"));
    }
    if (st.st_uid != ::geteuid()) {
        noStateFolder(folder, QStringLiteral("belongs to another user"));
    }
    // Only the permission bits are compared: a folder with mode 0755 is changed to 0700.
    if ((st.st_mode & 0777) != 0700 && ::chmod(bytes.constData(), 0700) != 0) {
        noStateFolder(folder, QStringLiteral("cannot be made private"));
    }
    return folder;
}

QByteArray RunRecord::ownStem() {
    OwnRecord& record = own();
    const std::lock_guard<std::mutex> guard(record.lock);
    // Once taken, the same stem is returned for the program's whole life.
    if (!record.stem.isEmpty()) {
        return record.stem;
    }
    const QByteArray folder = NameToBytes(stateFolder());
    for (;;) {
        QByteArray name = folder + "/run-XXXXXX.lock";
        // The 5 keeps ".lock" as the suffix after the six replaced characters.
        const int fd = ::mkostemps(name.data(), 5, O_CLOEXEC);
        if (fd < 0) {
            noStateFolder(NameFromBytes(folder), QStringLiteral("takes no file"));
        }
        // Another start may have taken the lock in the instant before ours and removed the
        // name: then this stem is not ours, and another one is made.
        struct stat held {};
        struct stat named {};
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 &&
            ::lstat(name.constData(), &named) == 0 && held.st_ino == named.st_ino &&
            held.st_dev == named.st_dev) {
            record.lockFd = fd;
            // chopped(5) drops ".lock", giving for example ".../run-AbC123".
            record.stem = name.chopped(5);
            return record.stem;
        }
        ::close(fd);
    }
}

QByteArray RunRecord::ownNames(const char* kind, const QByteArray& folder, const QByteArray& base) {
    QByteArray stem;
    try {
        stem = ownStem();
    } catch (const std::runtime_error&) {
        return folder + '/' + base;
    }
    // For stem ".../run-AbC123", folder "/w" and base ".qs", the prefix is "/w/.qsAbC123-".
    const QByteArray prefix = folder + '/' + base + stem.mid(stem.lastIndexOf('-') + 1) + '-';
    OwnRecord& record = own();
    const std::lock_guard<std::mutex> guard(record.lock);
    if (record.noted.contains(prefix)) {
        return prefix;
    }
    if (record.logFd < 0) {
        // The log is opened on the first note, in append mode with mode 0600.
        record.logFd = ::open((stem + ".log").constData(),
                              O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    }
    // Not synced: a kill leaves what was written; only a power cut could cost a line, and
    // with it leftovers that then stay.
    const QByteArray line = QByteArray(kind) + ' ' + prefix.toHex() + '\n';
    // A failed or short write gives the plain name, as when there is no state folder. The prefix
    // is not marked as noted, so the next call tries again.
    if (record.logFd < 0 ||
        ::write(record.logFd, line.constData(), size_t(line.size())) != line.size()) {
        return folder + '/' + base;
    }
    record.noted.insert(prefix);
    return prefix;
}

void RunRecord::forEachEnded(const std::function<bool(const QByteArray& stem)>& body) {
    const QByteArray folder = NameToBytes(stateFolder());
    QList<QByteArray> stems;
    if (DIR* dir = ::opendir(folder.constData())) {
        while (const dirent* entry = ::readdir(dir)) {
            const QByteArray name(entry->d_name);
            // Only run-*.lock files are visited; a log without its lock is never looked at.
            if (name.startsWith("run-") && name.endsWith(".lock")) {
                stems << folder + '/' + name.chopped(5);
            }
        }
        ::closedir(dir);
    }
    const QByteArray mine = own().stem;
    for (const QByteArray& stem : stems) {
        // Our own record is skipped because it belongs to the running program.
        if (stem == mine) {
            continue;
        }
        // Fails when a live program holds the lock, or the file has vanished, been replaced, or
        // belongs to another user.
        const int fd = takeLock(stem);
        if (fd < 0) {
            continue;
        }
        // Removal happens while the lock is still held, log before lock, in the same order as
        // ~OwnRecord.
        if (body(stem)) {
            ::unlink((stem + ".log").constData());
            ::unlink((stem + ".lock").constData());
        }
        ::close(fd);
    }
}

QList<RunRecord::Entry> RunRecord::entries(const QByteArray& stem) {
    QList<Entry> found;
    for (const QByteArray& line : readWhole(stem + ".log").split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        // The empty piece after the final line break, and any line without a space and a hex
        // prefix longer than 2 characters, are dropped.
        if (parts.size() == 2 && parts[1].size() > 2) {
            found << Entry{parts[0], QByteArray::fromHex(parts[1])};
        }
    }
    return found;
}

QList<QByteArray> RunRecord::intentsOf(const QByteArray& stem) {
    const qsizetype slash = stem.lastIndexOf('/');
    // For stem "/s/quillset/run-AbC123", this finds the entries of "/s/quillset" that begin with
    // "run-AbC123-intent-" and returns their full paths.
    const QByteArray prefix = stem.mid(slash + 1) + "-intent-";
    QList<QByteArray> found;
    if (DIR* dir = ::opendir(stem.left(slash).constData())) {
        while (const dirent* entry = ::readdir(dir)) {
            if (QByteArray(entry->d_name).startsWith(prefix)) {
                found << stem.left(slash + 1) + entry->d_name;
            }
        }
        ::closedir(dir);
    }
    return found;
}

bool RunRecord::syncFolder(const QByteArray& folder) {
    // O_DIRECTORY makes the open fail for anything that is not a folder, and then false is
    // returned.
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool synced = fd >= 0 && ::fsync(fd) == 0;
    if (fd >= 0) {
        ::close(fd);
    }
    return synced;
}
