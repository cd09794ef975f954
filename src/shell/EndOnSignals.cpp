// SPDX-License-Identifier: GPL-3.0-or-later
#include "EndOnSignals.h"

#include "EndSignals.h"

#include <QApplication>
#include <QTimer>

void EndOnSignals() {
    // Asked again until the program has ended: a quit seen only by a nested loop (the
    // splash's pause, the toolkit's wait) is forgotten when the main loop starts.
    auto* again = new QTimer(qApp);
    again->setInterval(100);
    const auto end = [] {
        QApplication::closeAllWindows();
        QCoreApplication::quit();
    };
    QObject::connect(again, &QTimer::timeout, qApp, end);
    WatchEndSignals([again, end] {
        again->start();
        end();
    });
}

bool EndRequested() {
    return EndSignalled();
}
