// SPDX-License-Identifier: GPL-3.0-or-later
#include "SampleCopies.h"

#include "FolderWalk.h"
#include "PathHelpers.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <filesystem>
#include <system_error>

namespace {

// Puts a copy of `from` at `to` whole or not at all, never over anything already there. The
// copy is written aside first, in `aside`, outside the sample folder: a kill leaves nothing
// there that would be listed.
QString copyNew(const QString& from, const QString& to, const QString& aside) {
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly)) {
        return from + QStringLiteral(": ") + in.errorString();
    }
    QTemporaryFile out(aside + QStringLiteral("/.sample-XXXXXX"));
    if (!out.open()) {
        return aside + QStringLiteral(": ") + out.errorString();
    }
    const QByteArray bytes = in.readAll();  // a sample is small
    if (in.error() != QFile::NoError) {
        return from + QStringLiteral(": ") + in.errorString();
    }
    if (out.write(bytes) != bytes.size() || !out.flush()) {
        return to + QStringLiteral(": ") + out.errorString();
    }
    // A link fails where a name already is: a copy made meanwhile is not replaced.
    if (::link(NameToBytes(out.fileName()).constData(), NameToBytes(to).constData()) != 0 &&
        errno != EEXIST) {
        return to + QStringLiteral(": ") + qt_error_string(errno);
    }
    return {};
}

}  // namespace

QString SampleCopies::folder() {
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return data.isEmpty() ? QString() : JoinPath(data, QStringLiteral("Samples"));
}

QString SampleCopies::make(const QString& originals, const QString& copies) {
    if (copies.isEmpty()) {
        return QStringLiteral("no folder of your own is known (HOME is not set)");
    }
    std::error_code error;
    std::filesystem::create_directories(NameToBytes(copies).toStdString(), error);
    if (error) {
        return copies + QStringLiteral(": ") + QString::fromLocal8Bit(error.message());
    }
    const QString aside = QFileInfo(copies).absolutePath();
    for (const QString& name : ListFolderFiles(originals, QStringLiteral("*.*"))) {
        const QString copy = JoinPath(copies, name);
        const QByteArray bytes = NameToBytes(copy);
        struct stat there {};
        if (::lstat(bytes.constData(), &there) == 0) {
            continue;  // the user's, changed or not
        }
        const QString failure = copyNew(JoinPath(originals, name), copy, aside);
        if (!failure.isEmpty()) {
            return failure;
        }
    }
    return {};
}
