// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgramFolder.h"

#include "PathHelpers.h"

#include <QCoreApplication>
#include <QDir>

namespace {
// A function-local static, empty until setPath; empty means the real program folder.
QString& overridden() {
    static QString folder;
    return folder;
}
}  // namespace

QString ProgramFolder::path() {
    const QString& folder = overridden();
    // The override and the real folder both come back with native separators.
    return QDir::toNativeSeparators(folder.isEmpty() ? QCoreApplication::applicationDirPath()
                                                     : folder);
}

QString ProgramFolder::file(const QString& name) {
    return JoinPath(path(), name);
}

void ProgramFolder::setPath(const QString& path) {
    overridden() = path;
}
