#include "FolderWalk.h"

#include "PathHelpers.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QRegularExpression>

#include <algorithm>

namespace {

// Names that differ only in case keep one fixed order between them.
void sortByName(QStringList& names) {
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
}

// Wildcards as a directory listing reads them: "*" any run, "?" one character, nothing
// else special; "*.*" is every name, with or without a dot.
QRegularExpression wildcard(const QString& pattern) {
    if (pattern == QLatin1String("*.*")) {
        return QRegularExpression(QStringLiteral(".*"),
                                  QRegularExpression::DotMatchesEverythingOption);
    }
    QString expression;
    for (const QChar c : pattern) {
        if (c == QLatin1Char('*')) {
            expression += QLatin1String(".*");
        } else if (c == QLatin1Char('?')) {
            expression += QLatin1Char('.');
        } else {
            expression += QRegularExpression::escape(QString(c));
        }
    }
    return QRegularExpression(
        QRegularExpression::anchoredPattern(expression),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
}

}  // namespace

void WalkServing::serve() {
    QCoreApplication::processEvents();
    sinceLast_.start();
}

QString WithTrailingSeparator(const QString& folder) {
    return folder.endsWith(NativeSeparator()) ? folder : folder + NativeSeparator();
}

void CollectSubFolders(QStringList& folders, bool recurse) {
    WalkServing serving;
    QStringList level = folders;
    while (!level.isEmpty()) {
        QStringList next;
        for (const QString& folder : std::as_const(level)) {
            serving.offer();
            QStringList names;
            // Without QDir::Hidden no dot-folder is listed; links are not listed at all.
            QDirIterator entries(folder, QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks);
            while (entries.hasNext()) {
                entries.next();
                names << entries.fileName();
                serving.offer();
            }
            sortByName(names);
            const QString parent = WithTrailingSeparator(folder);
            for (const QString& name : std::as_const(names)) {
                next << parent + name + NativeSeparator();
            }
        }
        folders += next;
        if (!recurse) {
            break;
        }
        level = std::move(next);
    }
}

QStringList ListFolderFiles(const QString& folder, const QString& pattern) {
    const QRegularExpression matches = wildcard(pattern);
    QStringList names;
    // Files and links to files, hidden ones too; no folders, no sockets, pipes or devices.
    QDirIterator entries(folder.isEmpty() ? QString(NativeSeparator()) : folder,
                         QDir::Files | QDir::Hidden);
    while (entries.hasNext()) {
        entries.next();
        const QString name = entries.fileName();
        if (matches.match(name).hasMatch()) {
            names << name;
        }
    }
    sortByName(names);
    return names;
}
