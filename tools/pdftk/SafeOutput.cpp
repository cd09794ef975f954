#include "SafeOutput.h"

#include "ToolkitError.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// The temporary file to remove if a signal ends the run; only async-signal-safe code reads it.
char pendingTemp[4096];
volatile sig_atomic_t havePendingTemp = 0;

void removeTempAndDie(int sig) {
    if (havePendingTemp) {
        ::unlink(pendingTemp);
    }
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

void SafeOutput::installSignalHandlers() {
    ::signal(SIGXFSZ, SIG_IGN);
    // SIGBUS: the input, read through a mapping, shrank under us.
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGBUS}) {
        ::signal(sig, removeTempAndDie);
    }
}

SafeOutput::SafeOutput(const std::string& target, mode_t mode) : target_(target), mode_(mode) {
    std::string pattern = folderOf(target) + "/.pdftk-XXXXXX";
    if (pattern.size() >= sizeof pendingTemp) {
        throw ToolkitError("cannot write " + target + ": path too long");
    }
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) {
        fail("cannot create a file in the folder of", errno);
    }
    tempPath_ = pattern;
    std::memcpy(pendingTemp, tempPath_.c_str(), tempPath_.size() + 1);
    havePendingTemp = 1;
    fd_ = fd;
    file_ = ::fopencookie(this, "wb", {nullptr, &SafeOutput::writeCookie, nullptr, nullptr});
    if (!file_) {
        fail("cannot write", errno);
    }
    static char buffer[1 << 16];
    std::setvbuf(file_, buffer, _IOFBF, sizeof buffer);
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
    if (!committed_ && !tempPath_.empty()) {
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
    const int fd = fd_;
    fd_ = -1;
    if (::fchmod(fd, mode_) != 0 || ::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        fail("cannot write", error);
    }
    if (::close(fd) != 0) {
        fail("cannot write", errno);
    }
}

void SafeOutput::commit() {
    if (::rename(tempPath_.c_str(), target_.c_str()) != 0) {
        fail("cannot replace", errno);
    }
    committed_ = true;
    havePendingTemp = 0;
}
