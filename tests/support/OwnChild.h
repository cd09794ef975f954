// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>

// Sends `sig` to `pid` only when it is a live process descended from this one. A pid of 0
// (QProcess's id for a process that has ended) or a reused number would reach another
// process: kill(0, ...) signals this test's whole process group, make test included.
bool SignalOwnChild(pid_t pid, int sig);

// The first child of `parent` (its main thread's) that runs our toolkit, or 0.
pid_t ToolkitChildOf(long long parent);

// Stops an own descendant and returns true once it is held stopped; false, with nothing held,
// when it ended first (a run caught as it finished is no catch).
bool HoldOwnChild(pid_t pid);
