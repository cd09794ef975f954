// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

// Turns SIGTERM, SIGINT and SIGHUP (a log-out, a kill, Ctrl+C) into a call of `onEnd` on the
// thread that runs the event loop, the first time one comes; a signal ignored at start
// (nohup) stays ignored. Call once, after the application object exists. False when the
// signals cannot be watched: they then end the program as by default.
bool WatchEndSignals(std::function<void()> onEnd);

// True once such a signal came.
bool EndSignalled();
// Which one came first; 0 before.
int EndSignal();
