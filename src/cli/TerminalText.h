// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Text bound for one of the program's streams. On a terminal, a name or value holding control
// characters would move the cursor, break the progress line or set the window's title, so
// there they are escaped; a pipe or a file gets the exact bytes.
class TerminalText {
public:
    // Escapes when `fd` is a terminal.
    explicit TerminalText(int fd);

    // A file name as GNU ls shows it on a terminal (its shell-escape quoting): as it is when
    // nothing in it is special to a shell, else in quotes, each character that cannot be
    // printed as $'\n' or $'\377' per byte, so the name can be pasted back into a shell.
    QString name(const QString& path) const;
    // Any other text: each character that cannot be printed as \n or \033.
    QString text(const QString& text) const;

    static QString shellEscaped(const QString& path);

private:
    bool terminal_;
};
