#include "PathHelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QChar NativeSeparator() {
    return QDir::separator();
}

bool FileExists(const QString& path) {
    if (path.isEmpty() || path.endsWith(NativeSeparator())) {
        return false;
    }
    const QFileInfo info(path);
    return info.exists() && info.lastModified().isValid();
}

QString FileNameOf(const QString& path) {
    return path.mid(path.lastIndexOf(NativeSeparator()) + 1);
}

QString StripExtension(const QString& fileName) {
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? fileName : fileName.left(dot);
}

void DeleteFileQuietly(const QString& path) {
    if (!path.isEmpty()) {
        QFile::remove(path);
    }
}

QString JoinPath(const QString& folder, const QString& name) {
    QString joined = folder + NativeSeparator() + name;
#ifdef Q_OS_WIN
    joined.replace(QStringLiteral(":\\\\"), QStringLiteral(":\\"));
#else
    if (joined.startsWith(QStringLiteral("//"))) {
        joined.remove(0, 1);
    }
#endif
    return joined;
}

QString WithoutPath(const QString& text, const QString& path) {
    if (path.isEmpty()) {
        return text;
    }
    const QString colon = QStringLiteral(": ");
    const qsizetype at = text.indexOf(path + colon);
    if (at >= 0 && at + path.size() + colon.size() < text.size()) {
        return text.mid(at + path.size() + colon.size());
    }
    if (text.endsWith(colon + path) && text.size() > colon.size() + path.size()) {
        return text.left(text.size() - colon.size() - path.size());
    }
    QString named = text;
    return named.replace(path, QStringLiteral("the file"));
}
