// SPDX-License-Identifier: GPL-3.0-or-later
#include "ShellFolder.h"

#include "PathHelpers.h"

#include <QDateTime>
#include <QDir>
#include <QLocale>

namespace {

enum Column {
    Name,
    Size,
    Type,
    Subject,
    Keywords,
    DateModified,
    DateCreated,
    DateAccessed,
    Attributes,
    Owner,
    Title,
    Author,
    ColumnsInUse
};

const char* const kTitles[ColumnsInUse] = {
    "Name",         "Size",          "Type",       "Subject", "Keywords", "Date Modified",
    "Date Created", "Date Accessed", "Attributes", "Owner",   "Title",    "Author",
};

QString shortDateTime(const QDateTime& time) {
    return time.isValid() ? QLocale().toString(time.toLocalTime(), QLocale::ShortFormat)
                          : QString();
}

QString typeOf(const QFileInfo& info) {
    if (info.isDir()) {
        return QStringLiteral("Folder");
    }
    const QString suffix = info.suffix();
    return suffix.isEmpty() ? QStringLiteral("File") : suffix.toUpper() + QStringLiteral(" File");
}

QString attributesOf(const QFileInfo& info) {
    QString flags;
    if (info.exists() && !info.isWritable()) {
        flags += QLatin1Char('R');
    }
    if (info.isHidden()) {
        flags += QLatin1Char('H');
    }
    if (info.isDir()) {
        flags += QLatin1Char('D');
    }
    return flags;
}

// The folder as named, without trailing separators except the root's own.
QString withoutTrailingSeparator(QString path) {
    while (path.size() > 1 && path.endsWith(NativeSeparator())) {
        path.chop(1);
    }
    return path;
}

}  // namespace

std::optional<ShellFolder> ShellFolder::open(const QString& path) {
    if (path.isEmpty()) {
        return std::nullopt;
    }
    const QString folder = withoutTrailingSeparator(path);
    const QFileInfo info(folder);
    if (!info.isDir() || !info.isReadable() || !info.isExecutable()) {
        return std::nullopt;
    }
    const QStringList names = QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDir::Name | QDir::IgnoreCase);
    QList<ShellItem> items;
    items.reserve(names.size());
    for (const QString& name : names) {
        items.append(ShellItem(folder, name));
    }
    return ShellFolder(folder, std::move(items));
}

QString ShellFolder::columnTitle(int column) {
    if (column < 0 || column >= ColumnsInUse) {
        return {};
    }
    return QString::fromLatin1(kTitles[column]);
}

QString ShellFolder::detailsOf(const ShellItem& item, int column) {
    switch (column) {
        case Name:
            return item.name();
        case Size: {
            const QFileInfo& info = item.fileInfo();
            return info.isFile() ? QLocale().formattedDataSize(info.size()) : QString();
        }
        case Type:
            return typeOf(item.fileInfo());
        case Subject:
            return item.pdfInfo().value(QStringLiteral("Subject"));
        case Keywords:
            return item.pdfInfo().value(QStringLiteral("Keywords"));
        case DateModified:
            return shortDateTime(item.fileInfo().lastModified());
        case DateCreated:
            // Empty where the file system keeps no birth time.
            return shortDateTime(item.fileInfo().birthTime());
        case DateAccessed:
            return shortDateTime(item.fileInfo().lastRead());
        case Attributes:
            return attributesOf(item.fileInfo());
        case Owner:
            return item.fileInfo().owner();
        case Title:
            return item.pdfInfo().value(QStringLiteral("Title"));
        case Author:
            return item.pdfInfo().value(QStringLiteral("Author"));
        default:
            return {};
    }
}
