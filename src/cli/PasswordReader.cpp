// SPDX-License-Identifier: GPL-3.0-or-later
#include "PasswordReader.h"

#include "CliOptions.h"
#include "EndSignals.h"
#include "PathHelpers.h"

#include <QCoreApplication>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>

namespace {

constexpr std::array<int, 3> kEndSignals = {SIGINT, SIGTERM, SIGHUP};

int wakeUp[2] = {-1, -1};
volatile sig_atomic_t endedBy = 0;

void noteEnd(int sig) {
    endedBy = sig;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(wakeUp[1], &byte, 1);
}

// While it lives, an end signal wakes the wait below instead of the run's own watcher, which
// only notes it for an event loop that is not running yet. A signal ignored stays ignored.
class EndWatch {
public:
    explicit EndWatch(std::function<void()> undo) : undo_(std::move(undo)) {
        if (::pipe2(wakeUp, O_CLOEXEC | O_NONBLOCK) != 0) {
            throw CliUsageError(QStringLiteral("cannot wait for the password: ") +
                                QString::fromLocal8Bit(std::strerror(errno)));
        }
        struct sigaction action = {};
        action.sa_handler = noteEnd;
        sigemptyset(&action.sa_mask);
        for (std::size_t i = 0; i < kEndSignals.size(); ++i) {
            ::sigaction(kEndSignals[i], nullptr, &saved_[i]);
            if (saved_[i].sa_handler != SIG_IGN) {
                ::sigaction(kEndSignals[i], &action, nullptr);
            }
        }
        // One that came before, noted for an event loop, counts as well.
        QCoreApplication::processEvents();
        if (EndSignalled()) {
            endedBy = EndSignal();
            noteEnd(endedBy);
        }
    }
    ~EndWatch() {
        for (std::size_t i = 0; i < kEndSignals.size(); ++i) {
            ::sigaction(kEndSignals[i], &saved_[i], nullptr);
        }
        ::close(wakeUp[0]);
        ::close(wakeUp[1]);
    }
    EndWatch(const EndWatch&) = delete;
    EndWatch& operator=(const EndWatch&) = delete;

    // Until `fd` has something to read; an end signal ends the program, by that signal.
    void waitFor(int fd) {
        std::array<pollfd, 2> fds = {{{fd, POLLIN, 0}, {wakeUp[0], POLLIN, 0}}};
        for (;;) {
            const int ready = ::poll(fds.data(), fds.size(), -1);
            if (ready < 0 && errno != EINTR) {
                return;  // the read tells what is wrong
            }
            if (ready > 0 && fds[1].revents != 0) {
                undo_();
                const int sig = endedBy;
                ::signal(sig, SIG_DFL);
                ::raise(sig);
                ::_exit(128 + sig);
            }
            if (ready > 0) {
                return;
            }
        }
    }

private:
    std::function<void()> undo_;
    std::array<struct sigaction, kEndSignals.size()> saved_{};
};

// One line from `fd`, without its end; more than `longest` bytes before a line end is an
// error. The end of the input ends the line too.
QByteArray readLine(int fd, EndWatch& watch, int longest, const QString& what) {
    QByteArray line;
    char buffer[512];
    for (;;) {
        watch.waitFor(fd);
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
            continue;
        }
        if (n < 0) {
            throw CliUsageError(what + QStringLiteral(" cannot be read: ") +
                                QString::fromLocal8Bit(std::strerror(errno)));
        }
        const qsizetype end = QByteArray::fromRawData(buffer, n).indexOf('\n');
        line.append(buffer, end < 0 ? n : end);
        if (line.size() > longest) {
            throw CliUsageError(
                what + QStringLiteral(" has a first line longer than %1 bytes").arg(longest));
        }
        if (n == 0 || end >= 0) {
            break;
        }
    }
    if (line.endsWith('\r')) {
        line.chop(1);
    }
    return line;
}

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

QString PasswordReader::fromFile(const QString& path) {
    const QString what = QStringLiteral("the password file");
    const QByteArray name = NameToBytes(path);
    // Only a file or a pipe: a device may never end (/dev/zero) or act on being opened. Not
    // blocking, so a pipe with no writer yet is waited for where a signal can end the wait.
    struct stat st {};
    const auto usable = [&] { return S_ISREG(st.st_mode) || S_ISFIFO(st.st_mode); };
    if (::stat(name.constData(), &st) == 0 && !usable()) {
        throw CliUsageError(what + QStringLiteral(" is neither a file nor a pipe"));
    }
    const Descriptor file(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.get() < 0) {
        throw CliUsageError(what + QStringLiteral(" cannot be read: ") +
                            QString::fromLocal8Bit(std::strerror(errno)));
    }
    if (::fstat(file.get(), &st) != 0 || !usable()) {  // replaced since
        throw CliUsageError(what + QStringLiteral(" is neither a file nor a pipe"));
    }
    EndWatch watch([] {});
    return QString::fromUtf8(readLine(file.get(), watch, kLongest, what));
}

QString PasswordReader::fromTerminal() {
    const Descriptor tty(::open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY));
    if (tty.get() < 0) {
        throw CliUsageError(QCoreApplication::translate("Cli", "--ask-password needs a terminal"));
    }
    const auto say = [&](const char* text) {
        [[maybe_unused]] const ssize_t n = ::write(tty.get(), text, std::strlen(text));
    };
    struct termios saved {};
    const bool quiet = ::tcgetattr(tty.get(), &saved) == 0;
    const auto restore = [&] {
        if (quiet) {
            ::tcsetattr(tty.get(), TCSANOW, &saved);
        }
        say("\n");
    };
    EndWatch watch(restore);
    say("Password: ");
    if (quiet) {
        struct termios silent = saved;
        silent.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        ::tcsetattr(tty.get(), TCSANOW, &silent);  // keeps what was typed ahead
    }
    QByteArray line;
    try {
        line = readLine(tty.get(), watch, kLongest, QStringLiteral("the typed password"));
    } catch (...) {
        restore();
        throw;
    }
    restore();
    return QString::fromUtf8(line);
}
