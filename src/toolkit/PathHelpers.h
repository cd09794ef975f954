// SPDX-License-Identifier: GPL-3.0-or-later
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

// Names exactly as the file system holds them. A name that is not valid UTF-8 (an old
// archive's Latin-1) keeps each byte that does not decode as the lone surrogate U+DC80 +
// (byte - 0x80), which no decoded name holds, so every path round-trips to its own bytes and
// never to a look-alike. Valid UTF-8 gives the same text as QFile::decodeName.
QString NameFromBytes(const QByteArray& bytes);
QByteArray NameToBytes(const QString& name);

// A name as shown: each kept byte as the replacement character U+FFFD.
QString NameShown(const QString& name);
// A name with each kept byte written as \xNN: unambiguous where no tooltip can be had.
QString NameSpelled(const QString& name);
