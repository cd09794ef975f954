// SPDX-License-Identifier: GPL-3.0-or-later
#include "LoadedToolkit.h"

#include "CallServer.h"
#include "RunAndWait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <vector>

namespace {

bool onApplicationThread() {
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

int resultOf(int status) {
    if (WIFEXITED(status)) {
        return WEXITSTATUS(status);
    }
    return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

QByteArray statusText(int status) {
    if (WIFSIGNALED(status)) {
        return "signal " + QByteArray::number(WTERMSIG(status));
    }
    return "status " + QByteArray::number(WIFEXITED(status) ? WEXITSTATUS(status) : status);
}

// The end of what the call wrote to its standard error.
QByteArray tailOf(int errors) {
    struct stat st {};
    if (::fstat(errors, &st) != 0 || st.st_size <= 0) {
        return {};
    }
    const off_t from = qMax<off_t>(st.st_size - kErrorTailBytes, 0);
    QByteArray tail(qsizetype(st.st_size - from), '\0');
    const ssize_t n = ::pread(errors, tail.data(), size_t(tail.size()), from);
    tail.truncate(qMax<ssize_t>(n, 0));
    return tail;
}

}  // namespace

LoadedToolkit::LoadedToolkit(const QString& toolkit) : toolkit_(toolkit) {
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair) != 0) {
        return;
    }
    int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    // Above standard input, output and error, which a program started with them closed gave
    // out: the child's placements below must not overwrite either.
    for (int* fd : {&pair[1], &null}) {
        if (*fd >= 0 && *fd <= STDERR_FILENO) {
            const int moved = ::fcntl(*fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
            ::close(*fd);
            *fd = moved;
        }
    }
    const QByteArray program = QFile::encodeName(toolkit);
    const QByteArray number = QByteArray::number(pair[1]);
    const char* const argv[] = {program.constData(), "--serve", number.constData(), nullptr};
    // Symbols bound once here rather than by every worker it forks, each of which would write
    // the libraries' tables into pages of its own.
    std::vector<const char*> env = {"LD_BIND_NOW=1"};
    for (char** e = environ; *e; ++e) {
        if (std::strncmp(*e, "LD_BIND_NOW=", 12) != 0) {
            env.push_back(*e);
        }
    }
    env.push_back(nullptr);
    const pid_t parent = ::getpid();
    const pid_t pid = null < 0 || pair[1] < 0 ? -1 : ::fork();
    if (pid == 0) {
        // Only async-signal-safe calls until the exec: other threads of ours may hold locks.
        if (::dup2(null, STDIN_FILENO) < 0 || ::dup2(null, STDOUT_FILENO) < 0 ||
            ::dup2(null, STDERR_FILENO) < 0 || ::fcntl(pair[1], F_SETFD, 0) != 0) {
            ::_exit(127);
        }
        // Until it takes its own end-of-parent signal, one it cleans up on.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent) {
            ::_exit(127);
        }
        ::execve(argv[0], const_cast<char* const*>(argv), const_cast<char* const*>(env.data()));
        ::_exit(127);
    }
    if (pair[1] >= 0) {
        ::close(pair[1]);
    }
    if (null >= 0) {
        ::close(null);
    }
    if (pid < 0) {
        ::close(pair[0]);
        return;
    }
    sock_ = pair[0];
    pid_ = pid;
    const std::size_t helloSize = std::strlen(CallServer::kHello);
    char hello[256];
    const ssize_t n = waitReadable(kHelloMs) == Waited::Readable
                          ? ::recv(sock_, hello, sizeof hello, MSG_DONTWAIT)
                          : -1;
    if (n < ssize_t(helloSize) || std::memcmp(hello, CallServer::kHello, helloSize) != 0) {
        giveUp();  // not ours, or not answering: one call per file
    }
}

LoadedToolkit::~LoadedToolkit() {
    giveUp();
}

void LoadedToolkit::giveUp() {
    if (sock_ >= 0) {
        ::close(sock_);
        sock_ = -1;
    }
    if (pid_ > 0) {
        // Its worker dies with it; the temporary output of a call at work goes with the side
        // file it was made beside.
        ::kill(pid_, SIGKILL);
        while (::waitpid(pid_, &endStatus_, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
    }
}

LoadedToolkit::Waited LoadedToolkit::waitReadable(int timeoutMs, int also) {
    QElapsedTimer clock;
    clock.start();
    bool serveEvents = onApplicationThread();
    for (;;) {
        pollfd p[2] = {{sock_, POLLIN, 0}, {also, POLLIN, 0}};
        const nfds_t count = also >= 0 ? 2 : 1;
        const qint64 left = timeoutMs < 0 ? -1 : qMax<qint64>(timeoutMs - clock.elapsed(), 0);
        const int r = ::poll(p, count, serveEvents ? 0 : int(left));
        if (r > 0) {
            if (p[0].revents) {
                return (p[0].revents & POLLIN) ? Waited::Readable : Waited::Broken;
            }
            return Waited::Also;
        }
        if (r < 0 && errno != EINTR) {
            return Waited::Broken;
        }
        if (left == 0) {
            return Waited::TimedOut;
        }
        if (!serveEvents || r < 0) {
            continue;
        }
        QEventLoop loop;
        QSocketNotifier notifier(sock_, QSocketNotifier::Read);
        QObject::connect(&notifier, &QSocketNotifier::activated, &loop, &QEventLoop::quit);
        std::optional<QSocketNotifier> alsoNotifier;
        if (also >= 0) {
            alsoNotifier.emplace(also, QSocketNotifier::Read);
            QObject::connect(&*alsoNotifier, &QSocketNotifier::activated, &loop, &QEventLoop::quit);
        }
        QTimer timer;
        if (left > 0) {
            timer.setSingleShot(true);
            QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
            timer.start(int(left));
        }
        if (loop.exec() < 0) {
            serveEvents = false;  // quitting, no event loop runs any more: wait without one
        }
    }
}

std::optional<int> LoadedToolkit::run(const QString& commandLine, const QByteArray& input,
                                      QByteArray* errorTail, int handedOver, int workingFolder,
                                      int output) {
    if (errorTail) {
        errorTail->clear();
    }
    QStringList arguments = QProcess::splitCommand(commandLine);
    if (!ready() || arguments.isEmpty() || arguments.takeFirst() != toolkit_ ||
        input.size() > qsizetype(CallServer::kMaxInput)) {
        return std::nullopt;
    }
    CallServer::Request head = {};
    head.magic = CallServer::kMagic;
    head.argc = quint32(arguments.size());
    QByteArray body;
    for (const QString& argument : arguments) {
        // As QProcess passes arguments.
        body += QFile::encodeName(argument);
        body += '\0';
    }
    head.argBytes = quint32(body.size());
    head.inputBytes = quint32(input.size());
    head.handedAt = handedOver;
    body += input;
    if (body.size() > qsizetype(CallServer::kMaxRequest)) {
        return std::nullopt;
    }
    const int errors = ::memfd_create("pdftk-errors", MFD_CLOEXEC);
    if (errors < 0) {
        return std::nullopt;
    }
    std::vector<int> fds = {errors};
    if (workingFolder >= 0) {
        head.flags |= CallServer::kHasFolder;
        fds.push_back(workingFolder);
    }
    if (handedOver >= 0) {
        head.flags |= CallServer::kHasHanded;
        fds.push_back(handedOver);
    }
    if (output >= 0) {
        head.flags |= CallServer::kHasOutput;
        fds.push_back(output);
    }
    iovec io[2] = {{&head, sizeof head}, {body.data(), size_t(body.size())}};
    std::vector<char> control(CMSG_SPACE(fds.size() * sizeof(int)), 0);
    msghdr msg = {};
    msg.msg_iov = io;
    msg.msg_iovlen = 2;
    msg.msg_control = control.data();
    msg.msg_controllen = control.size();
    cmsghdr* rights = CMSG_FIRSTHDR(&msg);
    rights->cmsg_level = SOL_SOCKET;
    rights->cmsg_type = SCM_RIGHTS;
    rights->cmsg_len = CMSG_LEN(fds.size() * sizeof(int));
    std::memcpy(CMSG_DATA(rights), fds.data(), fds.size() * sizeof(int));
    ssize_t sent;
    while ((sent = ::sendmsg(sock_, &msg, MSG_NOSIGNAL)) < 0 && errno == EINTR) {
    }
    // The password leaves no copy here.
    ::explicit_bzero(body.data(), size_t(body.size()));
    if (sent != ssize_t(sizeof head + size_t(body.size()))) {
        // It never had the request: gone since its last call.
        giveUp();
        ::close(errors);
        return std::nullopt;
    }

    QByteArray said;  // our own line for the tail, when the served process failed the call
    std::optional<int> result;
    bool started = false;
    int child = -1;  // a pidfd of the call's worker, once acknowledged
    bool childGone = false;
    for (;;) {
        // The worker starts at once, and the end comes once it has ended; the worker may take
        // as long as its file does.
        const bool working = started && !childGone;
        const Waited waited = waitReadable(working ? -1 : kAnswerMs, working ? child : -1);
        if (waited == Waited::Also) {
            childGone = true;
            continue;
        }
        CallServer::Reply reply = {};
        const ssize_t n =
            waited == Waited::Readable ? ::recv(sock_, &reply, sizeof reply, MSG_DONTWAIT) : -1;
        if (waited == Waited::TimedOut) {
            giveUp();
            said = "the toolkit did not answer";
            result = 1;
            break;
        }
        if (n != ssize_t(sizeof reply)) {
            giveUp();
            said =
                "the toolkit ended (" + statusText(endStatus_) + ") before it finished this file";
            result = 128 + SIGKILL;
            break;
        }
        if (reply.kind == CallServer::kRefused && !started) {
            break;  // nothing started: the caller runs it as one call
        }
        if (reply.kind == CallServer::kStarted && !started) {
            started = true;
            child = int(::syscall(SYS_pidfd_open, reply.value, 0));
            continue;
        }
        // Ended before its worker started, or after.
        if (reply.kind == CallServer::kEnded) {
            result = resultOf(reply.value);
            break;
        }
        giveUp();  // out of step: not to be trusted with another file
        said = "the toolkit answered out of turn";
        result = 1;
        break;
    }
    if (child >= 0) {
        ::close(child);
    }
    if (errorTail && result) {
        *errorTail = tailOf(errors);
        if (!said.isEmpty()) {
            *errorTail += "\npdftk: error: " + said + "\n";
        }
    }
    ::close(errors);
    return result;
}
