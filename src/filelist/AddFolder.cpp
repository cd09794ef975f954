#include "AddFolder.h"

#include "Dialogs.h"
#include "FileList.h"
#include "PathHelpers.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QRegularExpression>

#include <algorithm>

namespace {

// A long walk lets the window be served between its steps. A turn of the event loop per
// entry would cost more than the walk itself, so the walk offers one at most every few
// milliseconds, and always at its first step.
class Serving {
public:
    bool due() const { return !sinceLast_.isValid() || sinceLast_.hasExpired(kIntervalMs); }

    void serve() {
        QCoreApplication::processEvents();
        sinceLast_.start();
    }

    void offer() {
        if (due()) {
            serve();
        }
    }

private:
    static constexpr qint64 kIntervalMs = 15;
    QElapsedTimer sinceLast_;
};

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

// Rows a list lays out in a few milliseconds.
constexpr int kShortList = 10000;

QString withoutTrailingSeparator(const QString& folder) {
    return folder.endsWith(NativeSeparator()) ? folder.chopped(1) : folder;
}

}  // namespace

QString WithTrailingSeparator(const QString& folder) {
    return folder.endsWith(NativeSeparator()) ? folder : folder + NativeSeparator();
}

QString BrowseForFolder(QWidget* owner, const QString& prompt) {
    return QDir::toNativeSeparators(Dialogs::folder(owner, prompt));
}

void CollectSubFolders(QStringList& folders, bool recurse) {
    Serving serving;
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

void AppendFolderFiles(FileList& list, const QStringList& folders, const QString& pattern) {
    Serving serving;
    // The list lays out all its rows again after each insertion. Rows found go in before the
    // window is served, so what a person does to the list meets every row found so far; only
    // in a long list do they wait until they are a quarter of it, which keeps a scan of a
    // huge tree linear.
    QStringList rows;
    for (const QString& folder : folders) {
        if (serving.due()) {
            if (list.count() < kShortList || rows.size() * 4 >= list.count()) {
                list.append(std::exchange(rows, {}));
            }
            serving.serve();
        }
        const QString base = withoutTrailingSeparator(folder);
        for (const QString& name : ListFolderFiles(base, pattern)) {
            if (!name.startsWith(QLatin1Char('~'))) {
                rows << JoinPath(base, name);
            }
        }
    }
    list.append(rows);
}
