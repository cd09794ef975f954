// SPDX-License-Identifier: GPL-3.0-or-later
// Loaded into the toolkit with LD_PRELOAD by the contract tests. It records the order of the
// calls that make an output durable and give it its name, and on request makes writes into one
// folder misbehave the way a failing disk or an interrupted run would.
//   SHIM_LOG=file      append "loaded", "fsync PATH", "fdatasync PATH", "fchmod PATH MODE",
//                      "rename FROM TO" lines
//   SHIM_DIR=folder    the folder whose files the two faults below apply to
//   SHIM_DROP=1        each write there (write, pwrite, copy_file_range) stores only half its
//                      bytes but reports them all
//   SHIM_PAUSE=marker  the first write there writes its process id and its parent's into
//                      `marker` (one a line; opened at load, as a confined toolkit can open
//                      no file) and waits for a signal
//   SHIM_SYNC_FAILS=1  each fsync or fdatasync of a file there fails with EIO
//   SHIM_FOLDER_SYNC_FAILS=folder  each fsync of that folder itself fails with EIO, after
//                      50 ms (so that other files' renames pile up meanwhile)
//   SHIM_KILL_AT=N     the Nth call that changes one of the files named by SHIM_KILL_IN (a
//   SHIM_KILL_IN=a:b   colon list; a folder names what lies in it too) is not made: the
//                      process is killed instead. Counted calls: write, pwrite, fallocate,
//                      ftruncate, fsync, fdatasync, unlink (of the name), fsync of the folder;
//                      each is logged as "change PATH" too. SHIM_KILL_WRITES=1 counts only
//                      the calls that write data.
//   SHIM_FAIL_AT=N     the same count, but the Nth call fails with EIO instead
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

template <typename F>
F next(const char* name) {
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

using WriteFn = ssize_t (*)(int, const void*, size_t);
using SyncFn = int (*)(int);

std::string pathOf(int fd) {
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[4096];
    const ssize_t n = ::readlink(link, target, sizeof target);
    return n > 0 ? std::string(target, size_t(n)) : std::string();
}

// Opened once, at load: the toolkit's confined worker can open no file.
void record(const std::string& line) {
    const char* log = std::getenv("SHIM_LOG");
    static const int fd = log ? ::open(log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600) : -1;
    if (fd >= 0) {
        const std::string text = line + "\n";
        next<WriteFn>("write")(fd, text.data(), text.size());
    }
}

bool inFaultyFolder(int fd) {
    const char* dir = std::getenv("SHIM_DIR");
    return dir && fd > 2 && pathOf(fd).rfind(std::string(dir) + "/", 0) == 0;
}

bool named(const std::string& path) {
    std::string list = std::getenv("SHIM_KILL_IN") ? std::getenv("SHIM_KILL_IN") : "";
    for (char* one = std::strtok(list.data(), ":"); one; one = std::strtok(nullptr, ":")) {
        if (path == one || path.rfind(std::string(one) + "/", 0) == 0) {
            return true;
        }
    }
    return false;
}

bool counting() {
    return std::getenv("SHIM_KILL_AT") || std::getenv("SHIM_FAIL_AT");
}

// Counts a change of `path`, and at the chosen one ends the process before it is made, or
// makes it fail: then false, with errno set.
bool changePoint(const std::string& path) {
    static long counted = 0;
    if (!counting() || !named(path)) {
        return true;
    }
    const auto chosen = [](const char* name) {
        return std::getenv(name) && counted == std::atol(std::getenv(name));
    };
    ++counted;
    if (chosen("SHIM_KILL_AT")) {
        ::kill(::getpid(), SIGKILL);
    }
    record("change " + path);
    if (chosen("SHIM_FAIL_AT")) {
        errno = EIO;
        return false;
    }
    return true;
}

bool changePoint(int fd) {
    return changePoint(counting() ? pathOf(fd) : std::string());
}

// Empty until a process pauses.
int pauseMarker() {
    const char* marker = std::getenv("SHIM_PAUSE");
    static const int fd = marker ? ::open(marker, O_WRONLY | O_CREAT | O_CLOEXEC, 0600) : -1;
    return fd;
}

__attribute__((constructor)) void loaded() {
    record("loaded");
    pauseMarker();
}

// How many of `size` bytes a write into `fd` really stores, -1 for none (errno set); the first
// write into the faulty folder may never return.
ssize_t faultySize(int fd, size_t size) {
    if (!changePoint(fd)) {
        return -1;
    }
    if (!inFaultyFolder(fd)) {
        return size;
    }
    if (const int marker = pauseMarker(); marker >= 0) {
        const std::string ids =
            std::to_string(::getpid()) + "\n" + std::to_string(::getppid()) + "\n";
        next<WriteFn>("write")(marker, ids.data(), ids.size());
        for (;;) {
            ::sleep(1000);  // pause() is no call the confined toolkit may make
        }
    }
    return ssize_t(std::getenv("SHIM_DROP") && size > 1 ? size / 2 : size);
}

int logSync(const char* name, int fd) {
    if (!changePoint(fd)) {
        return -1;
    }
    record(std::string(name) + " " + pathOf(fd));
    const char* folder = std::getenv("SHIM_FOLDER_SYNC_FAILS");
    if (folder && pathOf(fd) == folder) {
        ::usleep(50000);
        errno = EIO;
        return -1;
    }
    if (std::getenv("SHIM_SYNC_FAILS") && inFaultyFolder(fd)) {
        errno = EIO;
        return -1;
    }
    return next<SyncFn>(name)(fd);
}

}  // namespace

extern "C" {

ssize_t write(int fd, const void* data, size_t size) {
    static const WriteFn real = next<WriteFn>("write");
    const ssize_t stored = faultySize(fd, size);
    const ssize_t n = stored < 0 ? -1 : real(fd, data, size_t(stored));
    return n < 0 || size_t(stored) == size ? n : ssize_t(size);
}

ssize_t pwrite(int fd, const void* data, size_t size, off_t at) {
    static const auto real = next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    const ssize_t stored = faultySize(fd, size);
    const ssize_t n = stored < 0 ? -1 : real(fd, data, size_t(stored), at);
    return n < 0 || size_t(stored) == size ? n : ssize_t(size);
}

ssize_t pwrite64(int fd, const void* data, size_t size, off_t at) {
    return pwrite(fd, data, size, at);
}

ssize_t copy_file_range(int in, off_t* inAt, int out, off_t* outAt, size_t size, unsigned flags) {
    static const auto real =
        next<ssize_t (*)(int, off_t*, int, off_t*, size_t, unsigned)>("copy_file_range");
    const ssize_t stored = faultySize(out, size);
    const ssize_t n = stored < 0 ? -1 : real(in, inAt, out, outAt, size_t(stored), flags);
    if (n < 0 || size_t(stored) == size || !inAt || !outAt) {
        return n;
    }
    // Claimed as copied in full: the offsets move on as if it had been.
    *inAt += off_t(size) - n;
    *outAt += off_t(size) - n;
    return ssize_t(size);
}

int fchmod(int fd, mode_t mode) {
    char octal[16];
    std::snprintf(octal, sizeof octal, " %o", unsigned(mode));
    record("fchmod " + pathOf(fd) + octal);
    return next<int (*)(int, mode_t)>("fchmod")(fd, mode);
}

int fsync(int fd) {
    return logSync("fsync", fd);
}

int fdatasync(int fd) {
    return logSync("fdatasync", fd);
}

int unlink(const char* path) {
    if (!std::getenv("SHIM_KILL_WRITES") && !changePoint(path)) {
        return -1;
    }
    return next<int (*)(const char*)>("unlink")(path);
}

int ftruncate(int fd, off_t size) {
    if (!changePoint(fd)) {
        return -1;
    }
    return next<int (*)(int, off_t)>("ftruncate")(fd, size);
}

int fallocate(int fd, int mode, off_t at, off_t size) {
    if (!changePoint(fd)) {
        return -1;
    }
    return next<int (*)(int, int, off_t, off_t)>("fallocate")(fd, mode, at, size);
}

int rename(const char* from, const char* to) {
    record(std::string("rename ") + from + " " + to);
    return next<int (*)(const char*, const char*)>("rename")(from, to);
}

int renameat(int fromDir, const char* from, int toDir, const char* to) {
    record(std::string("rename ") + from + " " + to);
    return next<int (*)(int, const char*, int, const char*)>("renameat")(fromDir, from, toDir, to);
}

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags) {
    record(std::string("rename ") + from + " " + to);
    return next<int (*)(int, const char*, int, const char*, unsigned)>("renameat2")(
        fromDir, from, toDir, to, flags);
}

}  // extern "C"
