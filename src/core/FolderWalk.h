// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QStringList>

// Walking folder trees, as the folder button, a drop and quillset-cli walk them. Paths use
// the native separator.

// A long walk lets the event loop (a window) be served between its steps. A turn of the event loop
// per entry would cost more than the walk itself, so the walk offers one at most every few
// milliseconds, and always at its first step.
class WalkServing {
public:
    bool due() const { return !sinceLast_.isValid() || sinceLast_.hasExpired(kIntervalMs); }

    void serve();

    void offer() {
        if (due()) {
            serve();
        }
    }

private:
    static constexpr qint64 kIntervalMs = 15;
    QElapsedTimer sinceLast_;
};

// Extends a set of folders (each ending with a separator) with the sub-folders below them,
// level by level: all first-level sub-folders in the order of their parents, then the
// second level, and so on. Hidden folders and links to folders are not entered and
// unreadable folders add nothing, so no tree can make the walk loop. Serves the event loop
// while it walks.
void CollectSubFolders(QStringList& folders, bool recurse);

// The names of the files directly in a folder whose names match a wildcard pattern ("*",
// "?"; "*.*" is every file), ignoring case; hidden files included, sorted by name ignoring
// case. An unreadable or missing folder has none.
QStringList ListFolderFiles(const QString& folder, const QString& pattern);

// A folder path with exactly one separator at its end.
QString WithTrailingSeparator(const QString& folder);

// The exact names in `folder` that show as `shown` (NameShown): a name a file dialog decoded
// leads back to the file only when exactly one name does.
QStringList NamesShownAs(const QString& folder, const QString& shown);
