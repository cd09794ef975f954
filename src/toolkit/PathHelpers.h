#pragma once

#include <QString>

// Small path and file helpers shared by the windows and the batch change.
// Paths split and join at the platform's own separator.

// True when the file system can give a last-modified time for the path.
bool FileExists(const QString& path);

// The text after the last separator; empty when the path ends with one.
QString FileNameOf(const QString& path);

// The text before the last "."; the whole name when it has none.
QString StripExtension(const QString& fileName);

// Deletes a file, ignoring every failure.
void DeleteFileQuietly(const QString& path);

// folder + separator + name, without the doubled separator that joining a root gives.
QString JoinPath(const QString& folder, const QString& name);

// A failure's text with the path it names taken out, for a line that names the file already:
// "cannot open /d/a.pdf: it is a folder" gives "it is a folder", "Permission denied: /d/a.pdf"
// gives "Permission denied"; elsewhere in the text the path becomes "the file".
QString WithoutPath(const QString& text, const QString& path);

// The platform's path separator as a character.
QChar NativeSeparator();
