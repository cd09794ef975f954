// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <cstdio>
#include <string>

// An output file that appears only when complete: the data goes to a temporary file in the
// target's folder, every step of writing it is checked, and only then is it renamed into place.
// Until commit() succeeds the temporary file is removed on destruction and on SIGINT/SIGTERM/
// SIGHUP/SIGBUS, so a failed run leaves nothing behind. An existing target that is not a regular
// file (a device, a fifo) is refused, never replaced.
// Made, committed and removed by a process that never parses; a confined worker it forks
// writes into it through file() and fd() and may restart() and close() it.
class SafeOutput {
public:
    // Throws ToolkitError when the folder cannot take a new file.
    SafeOutput(const std::string& target, mode_t mode);
    // Written straight into `reserved`, the empty file the calling program reserved under
    // `target` and renames itself once the call succeeded: no file of our own, no rename, and
    // the identity and the sync to disk are the program's to give. Throws ToolkitError unless
    // `reserved` is that file, empty and regular.
    SafeOutput(int reserved, const std::string& target);
    ~SafeOutput();
    SafeOutput(const SafeOutput&) = delete;
    SafeOutput& operator=(const SafeOutput&) = delete;

    FILE* file() const { return file_; }
    // For writing at offsets; nothing may be left buffered in file() meanwhile.
    int fd() const { return fd_; }
    const std::string& tempPath() const { return tempPath_; }
    const std::string& target() const { return target_; }

    // The output takes `input`'s ACL with the mode; group bits are dropped when the output's
    // group is not the input's, so it is never open to more people than the input.
    void takeIdentityFrom(const std::string& input);

    // Flushes and syncs the temporary file, which stays owner-only; throws ToolkitError on
    // any failure.
    void close();
    // Empties the temporary file and opens file() on it again, for writing it from the start.
    void restart();
    // Gives the synced temporary file its mode (and identity), then renames it onto the
    // target; an orphaned run ends here instead.
    void commit();

    // Ignores SIGXFSZ (so a file-size limit shows as a write error) and installs the clean-up
    // handlers, which end the run with status 128 + the signal, then lets through the handled
    // signals a starting program may have held back. When the run was started by a program
    // that asked to be followed in death (PR_SET_PDEATHSIG), `target`, if it was an empty
    // regular file at start (a name the program reserved for this run), is removed too, as is
    // our output renamed onto it: that program is gone or sees the run fail. Call once, early.
    // A served toolkit calls it for each call.
    static void installSignalHandlers(const std::string& target);
    // Once the program has the call's output: a later signal leaves the target alone.
    static void forgetTarget();

    // fork() for a worker that follows this process in death and ends by the handled signals'
    // default actions; until workerEnded(), those signals here end (SIGKILL) and reap it before
    // the clean-up. Throws ToolkitError when no process can be made.
    static pid_t forkWorker();
    static void workerEnded();

private:
    static ssize_t writeCookie(void* self, const char* data, size_t size);
    void openStream();

    [[noreturn]] void fail(const std::string& what, int error) const;
    void takeIdentity();

    struct Like {
        std::string path;
        gid_t gid = 0;
        bool known = false;
    };
    Like like_;

    std::string target_;
    std::string tempPath_;
    mode_t mode_;
    int fd_ = -1;
    // The first write error, kept here since stdio forgets it behind a full buffer.
    int writeError_ = 0;
    FILE* file_ = nullptr;
    bool committed_ = false;
    bool intoReserved_ = false;
};
