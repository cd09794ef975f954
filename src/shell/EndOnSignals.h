// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Ends the program as closing its windows does when it is asked to end (SIGTERM, SIGINT,
// SIGHUP: a log-out, a kill, Ctrl+C), so a run under way stops after its current file and
// the working folder is removed. Call once, after the application object exists.
void EndOnSignals();

// True once the program was asked to end: long waits stop early.
bool EndRequested();
