#include "SafeOutput.h"

#include "ToolkitError.h"

#include <fcntl.h>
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
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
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
    file_ = ::fdopen(fd, "wb");
    if (!file_) {
        const int error = errno;
        ::close(fd);
        fail("cannot write", error);
    }
    static char buffer[1 << 16];
    std::setvbuf(file_, buffer, _IOFBF, sizeof buffer);
}

SafeOutput::~SafeOutput() {
    if (file_) {
        std::fclose(file_);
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
    if (std::fflush(f) != 0 || std::ferror(f)) {
        const int error = errno ? errno : EIO;
        std::fclose(f);
        fail("cannot write", error);
    }
    if (::fchmod(::fileno(f), mode_) != 0 || ::fsync(::fileno(f)) != 0) {
        const int error = errno;
        std::fclose(f);
        fail("cannot write", error);
    }
    if (std::fclose(f) != 0) {
        fail("cannot write", errno);
    }
}

void SafeOutput::commit() {
    if (::rename(tempPath_.c_str(), target_.c_str()) != 0) {
        fail("cannot replace", errno);
    }
    committed_ = true;
    havePendingTemp = 0;
    // Make the new name durable as well as the data.
    const int dir = ::open(folderOf(target_).c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}
