// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FolderWalk.h"

#include <QString>
#include <QStringList>

class FileList;
class QWidget;

// Filling the file list from folders: the folder scan, drag and drop and the sample folder.

// The folder picker; the chosen folder, or an empty string on Cancel.
QString BrowseForFolder(QWidget* owner, const QString& prompt);

// Appends to the list, folder by folder, every file of the set's folders that matches the
// pattern, as folder + separator + name; names beginning with "~" are left out. Serves the
// window between folders.
void AppendFolderFiles(FileList& list, const QStringList& folders, const QString& pattern);
