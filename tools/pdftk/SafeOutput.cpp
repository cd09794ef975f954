// SPDX-License-Identifier: GPL-3.0-or-later
#include "SafeOutput.h"

#include "ToolkitError.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

namespace {

constexpr const char* kAccessAcl = "system.posix_acl_access";

// Only async-signal-safe code reads these in the handler; they change only while the handled
// signals are blocked or before the handler is installed.
char pendingTemp[4096];
volatile sig_atomic_t havePendingTemp = 0;
pid_t parentAtStart = 0;
bool tiedToParent = false;  // the starting program asked for a signal when it ends
char targetPath[4096];
// The confined worker writing the temporary file, while it runs.
volatile sig_atomic_t workerPid = 0;

struct Identity {
    dev_t dev = 0;
    ino_t ino = 0;
    bool known = false;
};
// The empty regular file found at the target at start, and the file our commit put there.
Identity reserved;
Identity committed;

bool sameFile(const struct stat& st, const Identity& id) {
    return id.known && st.st_dev == id.dev && st.st_ino == id.ino;
}

bool parentGone() {
    return tiedToParent && ::getppid() != parentAtStart;
}

// The program that started us reserved the target's name for this run (an empty file made for
// it) and is no longer there to remove it or to take our output from it.
void removeReservedTarget() {
    struct stat st;
    if (::lstat(targetPath, &st) == 0 && S_ISREG(st.st_mode) &&
        ((sameFile(st, reserved) && st.st_size == 0) || sameFile(st, committed))) {
        ::unlink(targetPath);
    }
}

void removeTempAndDie(int sig) {
    // The worker is confined and cannot make or remove a file, but ends before we do: nothing
    // of ours outlives the run.
    if (workerPid > 0) {
        ::kill(workerPid, SIGKILL);
        ::waitpid(workerPid, nullptr, 0);
    }
    if (havePendingTemp) {
        ::unlink(pendingTemp);
    }
    // Started by a program that follows us in death: whether it is gone already or is about
    // to see us fail, nobody takes output from the reserved name any more.
    if (tiedToParent) {
        removeReservedTarget();
    }
    ::_exit(128 + sig);
}

constexpr int kHandled[] = {SIGINT, SIGTERM, SIGHUP, SIGBUS};

sigset_t handledSet() {
    sigset_t set;
    sigemptyset(&set);
    for (int sig : kHandled) {
        sigaddset(&set, sig);
    }
    return set;
}

// Holds the handled signals back for its lifetime.
class HeldSignals {
public:
    HeldSignals() {
        const sigset_t handled = handledSet();
        ::sigprocmask(SIG_BLOCK, &handled, &old_);
    }
    ~HeldSignals() { ::sigprocmask(SIG_SETMASK, &old_, nullptr); }
    HeldSignals(const HeldSignals&) = delete;
    HeldSignals& operator=(const HeldSignals&) = delete;

private:
    sigset_t old_;
};

std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Replacing a device node or a fifo with a regular file would break what uses it; writing
// through would block on a fifo or lose the document in /dev/null.
void requireRegularOrAbsent(const std::string& target) {
    struct stat st;
    if (::stat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        throw ToolkitError("cannot write " + target + ": it exists and is not a regular file");
    }
}

}  // namespace

void SafeOutput::installSignalHandlers(const std::string& target) {
    ::signal(SIGXFSZ, SIG_IGN);
    {
        // A served toolkit comes here once per call, its handlers in place.
        const HeldSignals held;
        forgetTarget();
        parentAtStart = ::getppid();
        int deathSignal = 0;
        tiedToParent = ::prctl(PR_GET_PDEATHSIG, &deathSignal) == 0 && deathSignal != 0;
        struct stat st;
        if (target.size() < sizeof targetPath && ::lstat(target.c_str(), &st) == 0 &&
            S_ISREG(st.st_mode) && st.st_size == 0) {
            std::memcpy(targetPath, target.c_str(), target.size() + 1);
            reserved = {st.st_dev, st.st_ino, true};
        }
    }
    struct sigaction action = {};
    action.sa_handler = removeTempAndDie;
    action.sa_mask = handledSet();
    // SIGBUS: the input, read through a mapping, shrank under us.
    for (int sig : kHandled) {
        struct sigaction old;
        // A signal ignored at start (nohup) stays ignored.
        if (::sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN && sig != SIGBUS) {
            continue;
        }
        ::sigaction(sig, &action, nullptr);
    }
    // The program may hold these back until now, so one sent before we could clean up waits.
    const sigset_t handled = handledSet();
    ::sigprocmask(SIG_UNBLOCK, &handled, nullptr);
}

void SafeOutput::forgetTarget() {
    const HeldSignals held;
    targetPath[0] = '\0';
    reserved = {};
    committed = {};
}

pid_t SafeOutput::forkWorker() {
    const HeldSignals held;
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0) {
        throw ToolkitError(std::string("cannot start the confined reader: ") +
                           std::strerror(errno));
    }
    if (pid > 0) {
        workerPid = pid;
        return pid;
    }
    // Our handlers would remove files, which the worker can no longer do; its parent does.
    for (int sig : kHandled) {
        struct sigaction old;
        if (::sigaction(sig, nullptr, &old) == 0 && old.sa_handler != SIG_IGN) {
            ::signal(sig, SIG_DFL);
        }
    }
    havePendingTemp = 0;
    tiedToParent = false;
    if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != parent) {
        ::_exit(128 + SIGKILL);
    }
    return 0;
}

void SafeOutput::workerEnded() {
    workerPid = 0;
}

void SafeOutput::takeIdentityFrom(const std::string& input) {
    struct stat st;
    if (::stat(input.c_str(), &st) == 0) {
        like_ = {input, st.st_gid, true};
    }
}

SafeOutput::SafeOutput(const std::string& target, mode_t mode) : target_(target), mode_(mode) {
    requireRegularOrAbsent(target);
    // Beside a hidden output (a program's reserved side file) the temporary file takes its
    // name as a prefix: whoever removes what that program left finds it too.
    const std::string name = target.substr(target.rfind('/') + 1);
    std::string pattern = folderOf(target) + "/" +
                          (name.size() > 1 && name[0] == '.' && name.size() < 200 ? name : "") +
                          ".pdftk-XXXXXX";
    if (pattern.size() >= sizeof pendingTemp) {
        throw ToolkitError("cannot write " + target + ": path too long");
    }
    int fd;
    int error;
    {
        const HeldSignals held;
        fd = ::mkstemp(pattern.data());
        error = errno;
        if (fd >= 0) {
            std::memcpy(pendingTemp, pattern.c_str(), pattern.size() + 1);
            havePendingTemp = 1;
        }
    }
    if (fd < 0) {
        fail("cannot create a file in the folder of", error);
    }
    tempPath_ = pattern;
    fd_ = fd;
    openStream();
}

SafeOutput::SafeOutput(int reserved, const std::string& target)
    : target_(target), tempPath_(target), mode_(0600), intoReserved_(true) {
    struct stat given;
    struct stat named;
    if (::fstat(reserved, &given) != 0 || ::lstat(target.c_str(), &named) != 0 ||
        !S_ISREG(given.st_mode) || given.st_size != 0 || given.st_nlink != 1 ||
        given.st_dev != named.st_dev || given.st_ino != named.st_ino) {
        throw ToolkitError("cannot write " + target + ": not the empty file reserved for it");
    }
    fd_ = ::fcntl(reserved, F_DUPFD_CLOEXEC, 3);
    if (fd_ < 0) {
        fail("cannot write", errno);
    }
    openStream();
}

void SafeOutput::openStream() {
    file_ = ::fopencookie(this, "wb", {nullptr, &SafeOutput::writeCookie, nullptr, nullptr});
    if (!file_) {
        fail("cannot write", errno);
    }
    static char buffer[1 << 16];
    std::setvbuf(file_, buffer, _IOFBF, sizeof buffer);
}

void SafeOutput::restart() {
    if (file_) {
        std::fclose(std::exchange(file_, nullptr));
    }
    writeError_ = 0;
    if (::ftruncate(fd_, 0) != 0 || ::lseek(fd_, 0, SEEK_SET) != 0) {
        fail("cannot write", errno);
    }
    openStream();
}

ssize_t SafeOutput::writeCookie(void* self, const char* data, size_t size) {
    auto* out = static_cast<SafeOutput*>(self);
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(out->fd_, data + done, size - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            if (!out->writeError_) {
                out->writeError_ = n < 0 ? errno : ENOSPC;
            }
            return done > 0 ? static_cast<ssize_t>(done) : -1;
        }
        done += static_cast<size_t>(n);
    }
    return static_cast<ssize_t>(done);
}

SafeOutput::~SafeOutput() {
    if (file_) {
        std::fclose(file_);
    }
    if (fd_ >= 0) {
        ::close(fd_);
    }
    if (!committed_ && !tempPath_.empty() && !intoReserved_) {
        ::unlink(tempPath_.c_str());
    }
    havePendingTemp = 0;
}

void SafeOutput::fail(const std::string& what, int error) const {
    throw ToolkitError(what + " " + target_ + ": " + std::strerror(error));
}

void SafeOutput::close() {
    FILE* f = file_;
    file_ = nullptr;
    const bool flushed = std::fflush(f) == 0 && !std::ferror(f);
    std::fclose(f);
    if (!flushed || writeError_) {
        fail("cannot write", writeError_ ? writeError_ : EIO);
    }
    // Kept open, and owner-only, until commit() gives it the document's identity. A reserved
    // file the program syncs itself, with others at once, before it renames it.
    if (!intoReserved_ && ::fsync(fd_) != 0) {
        fail("cannot write", errno);
    }
}

void SafeOutput::takeIdentity() {
    if (!like_.known) {
        if (::fchmod(fd_, mode_) != 0) {
            fail("cannot write", errno);
        }
        return;
    }
    struct stat mine;
    if (::fstat(fd_, &mine) != 0) {
        fail("cannot write", errno);
    }
    // The output stays ours (whoever runs the program gives it away); group bits meant for
    // another group than ours would let the wrong people in.
    mode_t mode = mode_;
    if (mine.st_gid != like_.gid) {
        mode &= ~mode_t(070);
    }
    // The ACL, when the input has one; a user it shuts out must not read the output either.
    std::vector<char> acl(static_cast<size_t>(
        std::max<ssize_t>(::getxattr(like_.path.c_str(), kAccessAcl, nullptr, 0), 0)));
    const ssize_t aclSize =
        acl.empty() ? -1 : ::getxattr(like_.path.c_str(), kAccessAcl, acl.data(), acl.size());
    if (::fchmod(fd_, aclSize > 0 ? 0600 & mode : mode) != 0) {
        fail("cannot write", errno);
    }
    if (aclSize > 0) {
        if (::fsetxattr(fd_, kAccessAcl, acl.data(), static_cast<size_t>(aclSize), 0) != 0 ||
            ::fchmod(fd_, mode) != 0) {
            ::fchmod(fd_, 0600 & mode);  // never more open than the input
        }
    }
}

void SafeOutput::commit() {
    if (intoReserved_) {
        // Written in place; the program syncs it, checks it and renames it.
        if (::close(std::exchange(fd_, -1)) != 0) {
            fail("cannot write", errno);
        }
        committed_ = true;
        return;
    }
    requireRegularOrAbsent(target_);
    // With the handled signals held back, the handler never sees a half-done commit, and an
    // orphan never completes a replacement.
    const HeldSignals held;
    if (parentGone()) {
        removeTempAndDie(SIGTERM);
    }
    takeIdentity();
    struct stat st;
    const bool known = ::fstat(fd_, &st) == 0;
    if (::close(std::exchange(fd_, -1)) != 0) {
        fail("cannot write", errno);
    }
    if (::rename(tempPath_.c_str(), target_.c_str()) != 0) {
        fail("cannot replace", errno);
    }
    committed_ = true;
    havePendingTemp = 0;
    committed = {st.st_dev, st.st_ino, known};
}
