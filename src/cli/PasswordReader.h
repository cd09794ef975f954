// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The password for encrypted files, read before any file is begun. Throws CliUsageError for a
// source that cannot give one. SIGINT, SIGTERM and SIGHUP end the program while it waits (a
// pipe with no writer yet, a person at the prompt), the terminal's echo put back first.
class PasswordReader {
public:
    // The first line of a regular file or a pipe, at most kLongest bytes.
    static QString fromFile(const QString& path);
    // Typed on the controlling terminal, without echo.
    static QString fromTerminal();

    static constexpr int kLongest = 4096;
};
