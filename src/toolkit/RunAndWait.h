#pragma once

#include <QByteArray>
#include <QString>

// Window styles of a started program, numbered as the Windows Shell numbers them.
// They have no visible effect on Linux.
inline constexpr int kStyleHidden = 0;
inline constexpr int kStyleMinimizedNoFocus = 6;

// Result base of a start failure: the error's number is added to it.
inline constexpr int kStartFailureBase = -2147221504;

// Starts a command line (split as Windows splits it) and returns the child's exit code
// once it has ended; the windows are served meanwhile. A child that cannot be started gives
// kStartFailureBase + an error number (53 for a missing program) at once.
// A style that is missing, below 0 or above 6 counts as 6. `input` is written to the
// child's standard input, which is then closed.
int RunAndWait(const QString& commandLine, int windowStyle = kStyleMinimizedNoFocus,
               const QByteArray& input = {});
