// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The folder that holds the program and its companions (toolkit, samples, pictures).
class ProgramFolder {
public:
    static QString path();
    // A file or folder name joined to the program folder.
    static QString file(const QString& name);
    // Points the program folder elsewhere (tests); an empty path restores the real one.
    static void setPath(const QString& path);
};
