#pragma once

#include <QString>
#include <QStringList>

class FileList;
class QWidget;

// Walking folder trees to fill the file list; shared by the folder scan, drag and drop and
// the sample folder. Paths use the native separator.

// The folder picker; the chosen folder, or an empty string on Cancel.
QString BrowseForFolder(QWidget* owner, const QString& prompt);

// Extends a set of folders (each ending with a separator) with the sub-folders below them,
// level by level: all first-level sub-folders in the order of their parents, then the
// second level, and so on. Hidden folders and links to folders are not entered and
// unreadable folders add nothing, so no tree can make the walk loop. Serves the window
// while it walks.
void CollectSubFolders(QStringList& folders, bool recurse);

// The names of the files directly in a folder whose names match a wildcard pattern ("*",
// "?"; "*.*" is every file), ignoring case; hidden files included, sorted by name ignoring
// case. An unreadable or missing folder has none.
QStringList ListFolderFiles(const QString& folder, const QString& pattern);

// Appends to the list, folder by folder, every file of the set's folders that matches the
// pattern, as folder + separator + name; names beginning with "~" are left out. Serves the
// window between folders.
void AppendFolderFiles(FileList& list, const QStringList& folders, const QString& pattern);

// A folder path with exactly one separator at its end.
QString WithTrailingSeparator(const QString& folder);
