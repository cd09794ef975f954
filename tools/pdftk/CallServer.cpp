// SPDX-License-Identifier: GPL-3.0-or-later
#include "CallServer.h"

#include "Confinement.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool reply(int sock, std::int32_t kind, std::int32_t value) {
    const CallServer::Reply message{kind, value};
    ssize_t sent;
    while ((sent = ::send(sock, &message, sizeof message, MSG_NOSIGNAL)) < 0 && errno == EINTR) {
    }
    return sent == ssize_t(sizeof message);
}

sigset_t endingSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGHUP);
    return set;
}

[[noreturn]] void childFails(const char* what) {
    std::fprintf(stderr, "pdftk: error: cannot take the call's %s: %s\n", what,
                 std::strerror(errno));
    ::_exit(1);
}

struct Received {
    int errors = -1;
    int folder = -1;
    int handed = -1;
};

// In the child: the files placed as a one-call run finds them, then that run. The server
// socket stays with the server.
[[noreturn]] void runCall(int sock, pid_t server, const CallServer::Request& head,
                          const std::vector<std::string>& args, char* input, Received fds,
                          CallServer::Call call) {
    // Held back until the run's clean-up is in place; it lets them through then.
    const sigset_t ending = endingSignals();
    ::sigprocmask(SIG_BLOCK, &ending, nullptr);
    // A child that outlived this server would finish work nobody waits for.
    if (::prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || ::getppid() != server) {
        ::_exit(128 + SIGTERM);
    }
    ::close(sock);
    // Above the number the input goes to, so no placement below overwrites another.
    const int floor = std::max(head.handedAt, 2) + 1;
    for (int* fd : {&fds.errors, &fds.folder, &fds.handed}) {
        if (*fd >= 0) {
            const int raised = ::fcntl(*fd, F_DUPFD_CLOEXEC, floor);
            ::close(*fd);
            *fd = raised;
            if (raised < 0) {
                ::_exit(127);
            }
        }
    }
    if (::dup2(fds.errors, STDERR_FILENO) < 0) {
        ::_exit(127);
    }
    ::close(fds.errors);
    const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    if (null < 0 || ::dup2(null, STDOUT_FILENO) < 0) {
        childFails("standard output");
    }
    // The password through a pipe, never a file; it fits the pipe whole.
    int in = null;
    int pipeEnds[2] = {-1, -1};
    if (head.inputBytes > 0) {
        if (::pipe2(pipeEnds, O_CLOEXEC) != 0 ||
            ::write(pipeEnds[1], input, head.inputBytes) != ssize_t(head.inputBytes)) {
            childFails("standard input");
        }
        ::close(pipeEnds[1]);
        in = pipeEnds[0];
    }
    ::explicit_bzero(input, head.inputBytes);
    if (::dup2(in, STDIN_FILENO) < 0) {
        childFails("standard input");
    }
    ::close(null);
    if (pipeEnds[0] >= 0) {
        ::close(pipeEnds[0]);
    }
    if (fds.handed >= 0) {
        // Without close-on-exec, as the one-call run inherits it.
        if (::dup2(fds.handed, head.handedAt) < 0) {
            childFails("input");
        }
        ::close(fds.handed);
    }
    if (fds.folder >= 0) {
        if (::fchdir(fds.folder) != 0) {
            childFails("working folder");
        }
        ::close(fds.folder);
    }
    const int status = call(args);
    std::fflush(nullptr);
    ::_exit(status);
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
    const int sock = int(number);
    ::fcntl(sock, F_SETFD, FD_CLOEXEC);
    const sigset_t ending = endingSignals();
    ::sigprocmask(SIG_UNBLOCK, &ending, nullptr);
    // Loaded once here, inherited by every child: what its confined worker could not load.
    const Confinement warmed;
    static_cast<void>(warmed);
    const std::string hello = std::string(kHello) + QUILLSET_VERSION;
    if (::send(sock, hello.data(), hello.size(), MSG_NOSIGNAL) != ssize_t(hello.size())) {
        return 1;
    }
    const pid_t self = ::getpid();
    std::vector<char> buffer(sizeof(Request) + kMaxRequest);
    for (;;) {
        iovec io = {buffer.data(), buffer.size()};
        alignas(cmsghdr) char control[CMSG_SPACE(3 * sizeof(int))];
        msghdr msg = {};
        msg.msg_iov = &io;
        msg.msg_iovlen = 1;
        msg.msg_control = control;
        msg.msg_controllen = sizeof control;
        ssize_t n;
        while ((n = ::recvmsg(sock, &msg, MSG_CMSG_CLOEXEC)) < 0 && errno == EINTR) {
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
                                      ((head.flags & kHasHanded) ? 1U : 0U);
        }
        if (!sound) {
            for (int fd : fds) {
                ::close(fd);
            }
            if (!reply(sock, kRefused, EINVAL)) {
                return 1;
            }
            continue;
        }
        Received received;
        received.errors = fds[0];
        std::size_t next = 1;
        received.folder = (head.flags & kHasFolder) ? fds[next++] : -1;
        received.handed = (head.flags & kHasHanded) ? fds[next++] : -1;
        char* input = buffer.data() + sizeof head + head.argBytes;
        std::fflush(nullptr);
        const pid_t child = ::fork();
        if (child == 0) {
            runCall(sock, self, head, args, input, received, call);
        }
        const int forkError = errno;
        ::explicit_bzero(buffer.data(), std::size_t(n));
        for (int fd : fds) {
            ::close(fd);
        }
        if (child < 0) {
            if (!reply(sock, kRefused, forkError)) {
                return 1;
            }
            continue;
        }
        if (!reply(sock, kStarted, child)) {
            // The program is gone; the child follows this process's end.
            return 1;
        }
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        if (!reply(sock, kEnded, status)) {
            return 1;
        }
    }
}
