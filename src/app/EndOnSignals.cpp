#include "EndOnSignals.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QTimer>

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#endif

namespace {

bool endRequested = false;

#ifdef Q_OS_UNIX
int wakeUp[2] = {-1, -1};

// Only a write may happen here; the window thread does the rest.
void noteSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(wakeUp[0], &byte, 1);
}
#endif

}  // namespace

void EndOnSignals() {
#ifdef Q_OS_UNIX
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, wakeUp) != 0) {
        return;  // the default end, as before
    }
    auto* notifier = new QSocketNotifier(wakeUp[1], QSocketNotifier::Read, qApp);
    // Asked again until the program has ended: a quit seen only by a nested loop (the
    // splash's pause, the toolkit's wait) is forgotten when the main loop starts.
    auto* again = new QTimer(qApp);
    again->setInterval(100);
    const auto end = [] {
        endRequested = true;
        QApplication::closeAllWindows();
        QCoreApplication::quit();
    };
    QObject::connect(again, &QTimer::timeout, qApp, end);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, [notifier, again, end] {
        char byte;
        [[maybe_unused]] const ssize_t n = ::read(wakeUp[1], &byte, 1);
        notifier->setEnabled(false);
        again->start();
        end();
    });
    struct sigaction action = {};
    action.sa_handler = noteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int sig : {SIGTERM, SIGINT, SIGHUP}) {
        struct sigaction old = {};
        // A signal ignored at start (nohup) stays ignored.
        if (::sigaction(sig, nullptr, &old) == 0 && old.sa_handler != SIG_IGN) {
            ::sigaction(sig, &action, nullptr);
        }
    }
#endif
}

bool EndRequested() {
    return endRequested;
}
