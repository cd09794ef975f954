#include "ReplaceWithSideFile.h"

#include "HandlerFailure.h"

#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

namespace {

std::filesystem::path fsPath(const QString& path) {
#ifdef Q_OS_WIN
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

[[noreturn]] void fail(const QString& sideFile, const QString& what, const QString& file) {
    QFile::remove(sideFile);
    throw HandlerFailure(what + QStringLiteral(": ") + file);
}

}  // namespace

void ReplaceWithSideFile(const QString& file, const QString& sideFile) {
    const QFileInfo input(file);
    QString target = file;
    if (input.isSymLink() && input.exists()) {
        target = input.canonicalFilePath();
    }

    // The mode is set before the rename: the new document is never seen with wider rights.
    // Only the file's own mode bits: Qt's "User" bits say what this process may do, and
    // setting them would grant the owner what only a privileged process has.
    constexpr auto ownModeBits =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
        QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
        QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    const QFileDevice::Permissions mode = QFile::permissions(target) & ownModeBits;
    QFile side(sideFile);
    if (QFileInfo::exists(target) && !side.setPermissions(mode)) {
        fail(sideFile, side.errorString(), sideFile);
    }

#ifdef Q_OS_WIN
    // A read-only file cannot be replaced there; it becomes read-only again with the new one.
    const bool readOnly = !(mode & QFileDevice::WriteOwner);
    if (readOnly) {
        QFile::setPermissions(target, mode | QFileDevice::WriteOwner);
    }
#endif

    std::error_code error;
    std::filesystem::rename(fsPath(sideFile), fsPath(target), error);
    if (error) {
#ifdef Q_OS_WIN
        if (readOnly) {
            QFile::setPermissions(target, mode);
        }
#endif
        fail(sideFile, QString::fromLocal8Bit(error.message()), target);
    }
}
