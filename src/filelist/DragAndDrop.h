// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <Qt>

class FileList;
class QMimeData;

// The local files and folders a drag carries, in the order delivered; empty when it carries
// no file list.
QStringList DraggedPaths(const QMimeData* data);

// How the list takes a drop of files. It only reads the paths, so it never takes them as a
// move: a source that sees a move done may delete its own files. Qt::IgnoreAction when the
// source offers neither a copy nor a link.
Qt::DropAction FileDropAction(Qt::DropActions possible);

// Appends one dropped path: a folder with every file in it and below it (names beginning
// with "~" left out), anything else, a hidden folder included, as delivered.
void AppendDropped(FileList& list, const QString& path);
