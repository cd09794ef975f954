// SPDX-License-Identifier: GPL-3.0-or-later
#include "Pause.h"

#include "EndOnSignals.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <cmath>

void Pause(double seconds) {
    const auto total = static_cast<qint64>(std::ceil(seconds * 1000.0));
    QElapsedTimer clock;
    clock.start();
    // Sleeps in the event loop rather than spinning; a loop woken early waits for the rest.
    for (qint64 left = total - clock.elapsed(); left > 0 && !EndRequested();
         left = total - clock.elapsed()) {
        QEventLoop loop;
        QTimer::singleShot(std::chrono::milliseconds(left), Qt::PreciseTimer, &loop,
                           &QEventLoop::quit);
        // Before the main loop runs, a request to end reaches no loop by itself.
        QTimer ending;
        QObject::connect(&ending, &QTimer::timeout, &loop, [&loop] {
            if (EndRequested()) {
                loop.quit();
            }
        });
        ending.start(50);
        if (loop.exec() < 0) {
            return;  // the program is ending: no loop runs any more
        }
    }
}
