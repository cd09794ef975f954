// SPDX-License-Identifier: GPL-3.0-or-later
#include "EndSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <sys/socket.h>
#include <unistd.h>

#include <csignal>

namespace {

// Written only by the notifier's slot on the event-loop thread; since the notifier is then
// disabled, it keeps the number of the first signal read.
int signalled = 0;
// The two ends of one socket pair: the handler writes to the first and the notifier watches the
// second; both stay -1 if socketpair fails.
int wakeUp[2] = {-1, -1};

// Only a write may happen here; the event loop does the rest.
void noteSignal(int sig) {
    const char byte = static_cast<char>(sig);
    [[maybe_unused]] const ssize_t n = ::write(wakeUp[0], &byte, 1);
}

}  // namespace

bool WatchEndSignals(std::function<void()> onEnd) {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, wakeUp) != 0) {
        return false;
    }
    auto* notifier = new QSocketNotifier(wakeUp[1], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp,
                     [notifier, onEnd = std::move(onEnd)] {
                         // Starts as SIGTERM, so a failed read still leaves signalled nonzero.
                         char byte = SIGTERM;
                         [[maybe_unused]] const ssize_t n = ::read(wakeUp[1], &byte, 1);
                         // Later signals are still written but no longer read, so onEnd runs at
                         // most once.
                         notifier->setEnabled(false);
                         signalled = byte;
                         onEnd();
                     });
    struct sigaction action = {};
    action.sa_handler = noteSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART lets calls that a signal interrupts elsewhere resume instead of failing with
    // EINTR.
    action.sa_flags = SA_RESTART;
    for (const int sig : {SIGTERM, SIGINT, SIGHUP}) {
        struct sigaction old = {};
        // The current action is read first, with a null new action, so a signal ignored at start
        // is left ignored.
        if (::sigaction(sig, nullptr, &old) == 0 && old.sa_handler != SIG_IGN) {
            ::sigaction(sig, &action, nullptr);
        }
    }
    return true;
}

bool EndSignalled() {
    return signalled != 0;
}

int EndSignal() {
    return signalled;
}
