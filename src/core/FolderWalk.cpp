// SPDX-License-Identifier: GPL-3.0-or-later
#include "FolderWalk.h"

#include "PathHelpers.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <functional>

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

namespace {

// The entries of a folder as the file system names them (readdir: a name that is not UTF-8
// is kept as its bytes), with a test on each entry's status; `follow` looks through links.
// "." and ".." are never listed; an unreadable folder has none.
QStringList folderEntries(const QString& folder, bool follow,
                          const std::function<bool(const QString&, const struct stat&)>& keep,
                          WalkServing* serving = nullptr) {
    QStringList names;
    DIR* dir =
        ::opendir(NameToBytes(folder.isEmpty() ? QString(NativeSeparator()) : folder).constData());
    if (!dir) {
        return names;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const char* raw = entry->d_name;
        if (std::strcmp(raw, ".") == 0 || std::strcmp(raw, "..") == 0) {
            continue;
        }
        struct stat st {};
        if (::fstatat(::dirfd(dir), raw, &st, follow ? 0 : AT_SYMLINK_NOFOLLOW) == 0) {
            const QString name = NameFromBytes(QByteArray(raw));
            if (keep(name, st)) {
                names << name;
            }
        }
        if (serving) {
            serving->offer();
        }
    }
    ::closedir(dir);
    sortByName(names);
    return names;
}

}  // namespace

void CollectSubFolders(QStringList& folders, bool recurse) {
    WalkServing serving;
    QStringList level = folders;
    while (!level.isEmpty()) {
        QStringList next;
        for (const QString& folder : std::as_const(level)) {
            serving.offer();
            // No dot-folders, and no links at all.
            const QStringList names = folderEntries(
                folder, false,
                [](const QString& name, const struct stat& st) {
                    return S_ISDIR(st.st_mode) && !name.startsWith(QLatin1Char('.'));
                },
                &serving);
            const QString parent = WithTrailingSeparator(folder);
            for (const QString& name : names) {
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
    // Files and links to files, hidden ones too; no folders, no sockets, pipes or devices.
    // The pattern meets the name as shown: a kept byte is one character.
    return folderEntries(folder, true, [&](const QString& name, const struct stat& st) {
        return S_ISREG(st.st_mode) && matches.match(NameShown(name)).hasMatch();
    });
}

QStringList NamesShownAs(const QString& folder, const QString& shown) {
    return folderEntries(folder, false, [&](const QString& name, const struct stat&) {
        return NameShown(name) == shown;
    });
}
