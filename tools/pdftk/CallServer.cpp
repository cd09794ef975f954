// SPDX-License-Identifier: GPL-3.0-or-later
#include "CallServer.h"

#include "Confinement.h"
#include "SafeOutput.h"

#include <fcntl.h>
#include <signal.h>
#include <stdio_ext.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>

namespace {

bool reply(int sock, std::int32_t kind, std::int32_t value) {
    const CallServer::Reply message{kind, value};
    ssize_t sent;
    while ((sent = ::send(sock, &message, sizeof message, MSG_NOSIGNAL)) < 0 && errno == EINTR) {
    }
    return sent == ssize_t(sizeof message);
}

// Moved to a number above `floor`; -1 when it cannot be.
int raise(int fd, int floor) {
    const int raised = ::fcntl(fd, F_DUPFD_CLOEXEC, floor);
    ::close(fd);
    return raised;
}

// This process's own files, kept at numbers no call's placement takes: the socket, its standard
// files and working folder as started (put back after each call), and /dev/null.
struct Own {
    int sock = -1;
    int in = -1;
    int out = -1;
    int err = -1;
    int null = -1;
    int folder = -1;
    std::vector<int*> all() { return {&sock, &in, &out, &err, &null, &folder}; }
};

struct Received {
    int errors = -1;
    int folder = -1;
    int handed = -1;
    int output = -1;
    int input = -1;  // the read end of the standard-input pipe
};

constexpr int kRefusedCall = -1;
constexpr int kLost = -2;  // this process's own files could not be put back

// The call in this process, its files placed as a one-call run finds them (standard error,
// output to /dev/null, the password through a pipe, the input at /dev/fd/N, the working
// folder); then this process's own put back. Closes what it received.
int runCall(Own& own, const CallServer::Request& head, const std::vector<std::string>& args,
            char* input, Received fds, CallServer::Call call) {
    bool placed = true;
    // The password through a pipe, never a file; it fits the pipe whole.
    if (head.inputBytes > 0) {
        int ends[2];
        placed = ::pipe2(ends, O_CLOEXEC) == 0;
        if (placed) {
            placed = ::write(ends[1], input, head.inputBytes) == ssize_t(head.inputBytes);
            ::close(ends[1]);
            fds.input = ends[0];
        }
    }
    ::explicit_bzero(input, head.inputBytes);
    // Nothing of ours, nor another of the call's files, where the input goes.
    if (fds.handed >= 0) {
        std::vector<int*> held = own.all();
        for (int* fd : {&fds.errors, &fds.folder, &fds.input, &fds.output}) {
            held.push_back(fd);
        }
        for (int* fd : held) {
            if (*fd == head.handedAt) {
                *fd = raise(*fd, head.handedAt + 1);
                if (*fd < 0) {
                    return kLost;
                }
            }
        }
    }
    std::fflush(nullptr);
    placed = placed && ::dup2(fds.errors, STDERR_FILENO) >= 0 &&
             ::dup2(own.null, STDOUT_FILENO) >= 0 &&
             ::dup2(fds.input >= 0 ? fds.input : own.null, STDIN_FILENO) >= 0 &&
             (fds.handed < 0 || ::dup2(fds.handed, head.handedAt) >= 0) &&
             (fds.folder < 0 || ::fchdir(fds.folder) == 0);
    for (int fd : {fds.errors, fds.folder, fds.handed, fds.input}) {
        if (fd >= 0 && fd != head.handedAt) {
            ::close(fd);
        }
    }
    // Standard input's stream starts afresh: no end of file nor bytes of an earlier call.
    auto freshInput = [] {
        ::__fpurge(stdin);
        std::clearerr(stdin);
        std::cin.clear();
    };
    int status = kRefusedCall;
    if (placed) {
        freshInput();
        CallServer::Served served;
        for (int* fd : own.all()) {
            served.ownFiles.push_back(*fd);
        }
        served.output = fds.output;
        served.workerStarted = [&own](pid_t worker) {
            reply(own.sock, CallServer::kStarted, worker);
        };
        status = call(args, &served);
        std::fflush(nullptr);
    }
    const bool restored = ::dup2(own.in, STDIN_FILENO) >= 0 &&
                          ::dup2(own.out, STDOUT_FILENO) >= 0 &&
                          ::dup2(own.err, STDERR_FILENO) >= 0 && ::fchdir(own.folder) == 0;
    if (fds.handed >= 0) {
        ::close(head.handedAt);
    }
    if (fds.output >= 0) {
        ::close(fds.output);
    }
    freshInput();
    // A signal from here on must not remove what the call committed: the program has it.
    SafeOutput::forgetTarget();
    return restored ? status : kLost;
}

// The request's arguments, or false when it is not one this server understands.
bool parse(const CallServer::Request& head, const char* body, std::size_t size,
           std::vector<std::string>& args) {
    if (head.magic != CallServer::kMagic || head.inputBytes > CallServer::kMaxInput ||
        std::size_t(head.argBytes) + head.inputBytes != size || head.argc == 0 ||
        ((head.flags & CallServer::kHasHanded) && head.handedAt <= STDERR_FILENO)) {
        return false;
    }
    const char* at = body;
    const char* end = body + head.argBytes;
    while (at < end) {
        const char* nul = static_cast<const char*>(std::memchr(at, '\0', std::size_t(end - at)));
        if (!nul) {
            return false;
        }
        args.emplace_back(at, nul);
        at = nul + 1;
    }
    return args.size() == head.argc;
}

}  // namespace

int CallServer::serve(const std::string& fdText, Call call) {
    char* rest = nullptr;
    const long number = std::strtol(fdText.c_str(), &rest, 10);
    struct stat st;
    if (fdText.empty() || *rest != '\0' || number < 0 || number > 1 << 20 ||
        ::fstat(int(number), &st) != 0 || !S_ISSOCK(st.st_mode)) {
        std::fputs("pdftk: error: --serve takes the number of an open socket\n", stderr);
        return 2;
    }
    Own own;
    own.sock = int(number);
    ::fcntl(own.sock, F_SETFD, FD_CLOEXEC);
    // Standard files a program started us without: a call's placements need them taken.
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (::fcntl(fd, F_GETFD) < 0 && ::open("/dev/null", O_RDWR) != fd) {
            return 1;
        }
    }
    own.in = ::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 3);
    own.out = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    own.err = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    own.null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    own.folder = ::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    for (int* fd : own.all()) {
        if (*fd < 0) {
            std::fprintf(stderr, "pdftk: error: cannot serve: %s\n", std::strerror(errno));
            return 1;
        }
    }
    // Ended with the program as a one-call run it started is, by a signal the handlers catch:
    // they remove the call's temporary output, and its worker dies with this process.
    const pid_t parent = ::getppid();
    if (::prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || ::getppid() != parent) {
        return 1;
    }
    SafeOutput::installSignalHandlers(std::string());
    // Loaded once here: what a confined worker could not load.
    const Confinement warmed;
    static_cast<void>(warmed);
    const std::string hello = std::string(kHello) + QUILLSET_VERSION;
    if (::send(own.sock, hello.data(), hello.size(), MSG_NOSIGNAL) != ssize_t(hello.size())) {
        return 1;
    }
    std::vector<char> buffer(sizeof(Request) + kMaxRequest);
    for (;;) {
        iovec io = {buffer.data(), buffer.size()};
        alignas(cmsghdr) char control[CMSG_SPACE(4 * sizeof(int))];
        msghdr msg = {};
        msg.msg_iov = &io;
        msg.msg_iovlen = 1;
        msg.msg_control = control;
        msg.msg_controllen = sizeof control;
        ssize_t n;
        while ((n = ::recvmsg(own.sock, &msg, MSG_CMSG_CLOEXEC)) < 0 && errno == EINTR) {
        }
        if (n <= 0) {
            return n == 0 ? 0 : 1;  // the program closed its end, or is gone
        }
        std::vector<int> fds;
        for (cmsghdr* c = CMSG_FIRSTHDR(&msg); c; c = CMSG_NXTHDR(&msg, c)) {
            if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_RIGHTS) {
                const std::size_t count = (c->cmsg_len - CMSG_LEN(0)) / sizeof(int);
                for (std::size_t k = 0; k < count; ++k) {
                    int fd;
                    std::memcpy(&fd, CMSG_DATA(c) + k * sizeof(int), sizeof fd);
                    fds.push_back(fd);
                }
            }
        }
        Request head = {};
        std::vector<std::string> args;
        bool sound = std::size_t(n) >= sizeof head && !(msg.msg_flags & (MSG_TRUNC | MSG_CTRUNC));
        if (sound) {
            std::memcpy(&head, buffer.data(), sizeof head);
            sound = parse(head, buffer.data() + sizeof head, std::size_t(n) - sizeof head, args) &&
                    fds.size() == 1 + ((head.flags & kHasFolder) ? 1U : 0U) +
                                      ((head.flags & kHasHanded) ? 1U : 0U) +
                                      ((head.flags & kHasOutput) ? 1U : 0U);
        }
        int status = kRefusedCall;
        if (sound) {
            Received received;
            received.errors = fds[0];
            std::size_t next = 1;
            received.folder = (head.flags & kHasFolder) ? fds[next++] : -1;
            received.handed = (head.flags & kHasHanded) ? fds[next++] : -1;
            received.output = (head.flags & kHasOutput) ? fds[next++] : -1;
            char* input = buffer.data() + sizeof head + head.argBytes;
            status = runCall(own, head, args, input, received, call);
        } else {
            for (int fd : fds) {
                ::close(fd);
            }
        }
        ::explicit_bzero(buffer.data(), std::size_t(n));
        if (status == kLost) {
            return 1;
        }
        // A wait status, as a one-call run's would be.
        const bool told = status == kRefusedCall ? reply(own.sock, kRefused, EINVAL)
                                                 : reply(own.sock, kEnded, (status & 0xff) << 8);
        if (!told) {
            return 1;  // the program is gone
        }
    }
}
