// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// Window styles of a started program, numbered as the Windows Shell numbers them.
// They have no visible effect on Linux.
inline constexpr int kStyleHidden = 0;
inline constexpr int kStyleMinimizedNoFocus = 6;

// Result base of a start failure: the error's number is added to it.
inline constexpr int kStartFailureBase = -2147221504;

// Error numbers added to kStartFailureBase when a child cannot be started.
inline constexpr int kErrorInvalidCall = 5;        // empty command line
inline constexpr int kErrorFileNotFound = 53;      // no such program
inline constexpr int kErrorPermissionDenied = 70;  // not executable, folder not searchable
inline constexpr int kErrorPathFileAccess = 75;    // a folder, a bad format, out of resources

// Starts a command line (split as Windows splits it) and returns the child's exit code
// once it has ended; the windows are served meanwhile. A child that cannot be started gives
// kStartFailureBase + an error number (53 for a missing program) at once.
// A style that is missing, below 0 or above 6 counts as 6. `input` is written to the
// child's standard input, which is then closed (with no input it reads an empty one).
// The child's output is discarded; with `errorTail`, the last kErrorTailBytes of its standard
// error are kept there. A child killed by a signal gives 128 + its number. On Linux the child
// is sent SIGTERM when this program dies, so no orphan finishes work nobody waits for.
//
// With `handedOver`, that open descriptor of ours (close-on-exec like all the others) is
// inherited by the child under the same number, so the child reads "/dev/fd/N": exactly the
// file we opened, whatever its name leads to by then. `workingFolder`, an open folder of
// ours, is the child's working folder when given.
int RunAndWait(const QString& commandLine, int windowStyle = kStyleMinimizedNoFocus,
               const QByteArray& input = {}, QByteArray* errorTail = nullptr, int handedOver = -1,
               int workingFolder = -1);

inline constexpr qsizetype kErrorTailBytes = 4096;

// The style RunAndWait uses for a requested one: 6 when it is below 0 or above 6.
int SettleWindowStyle(int windowStyle);

// `text` as one token of a command line that RunAndWait splits back into exactly `text`:
// wrapped in double quotes, each double quote inside written as three. `text` must not be
// empty (an empty token cannot be written in this syntax).
QString QuoteArgument(const QString& text);
