// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

// What the program passes to the companion PDF toolkit and what it reads back.
// Paths in the command lines are written with QuoteArgument, so that any file name reaches
// the toolkit exactly as it is.

// The temporary folder: TEMP when set and not empty, otherwise a private per-user folder
// "quillset" (mode 0700, owned by the user) in the session's runtime folder, or in the cache
// folder when there is none. Read at each use. Throws std::runtime_error when it cannot be had.
QString TempFolder();

// A folder of this running program alone inside the temporary folder (made exclusively,
// mode 0700, removed at exit; made anew when TEMP moves or the folder is gone), so that two
// programs never share a working file and nobody else can plant one. Throws
// std::runtime_error when it cannot be made.
QString WorkFolder();

// "<work folder>/result.txt" and "<work folder>/info.txt".
QString DumpFilePath();
QString InfoFilePath();

// The toolkit in a program folder.
QString ToolkitPath(const QString& programFolder);

// "<toolkit>" "<file>" dumpdata output "<dumpFile>"
QString DumpCommand(const QString& programFolder, const QString& file, const QString& dumpFile);

// The same dump with our toolkit's show_hidden: "HiddenMetadata: " lines follow, one for each
// thing the file carries besides the eight fields. Our show_xmp adds "XmpKey: " and
// "XmpValue: " lines for each of the eight the catalog's XMP holds.
QString HiddenMetadataCommand(const QString& programFolder, const QString& file,
                              const QString& dumpFile);

// The texts of a dump's "HiddenMetadata: " lines, in order; none from a toolkit without them.
QStringList ParseHiddenMetadata(const QByteArray& dump);

// Whether a toolkit that ended well noted that the file was signed (its signature is broken).
bool ToolkitNotedSigned(const QByteArray& errorTail);
// What a toolkit that ended well noted it could not clean ("attached PDF x.pdf (encrypted)").
QStringList ToolkitNotCleaned(const QByteArray& errorTail);

struct ToolkitCall {
    QString commandLine;
    QByteArray input;  // for the child's standard input
};

// The dump of a file that needs a password: the handle form, the password on standard input.
ToolkitCall DumpCommand(const QString& programFolder, const QString& file, const QString& dumpFile,
                        const QString& password);

// Whether a toolkit run failed for want of a password (none was given).
bool NeedsPassword(const QByteArray& errorTail);

// "<toolkit>" "<file>" update_info "<infoFile>" output "<output>" dont_ask; with a password,
// the handle form with A=PROMPT, the password then going to standard input, never onto
// the command line. `removeOtherMetadata` adds drop_xmp and our drop_other_metadata.
ToolkitCall UpdateCommand(const QString& programFolder, const QString& file,
                          const QString& infoFile, const QString& output, const QString& password,
                          bool removeOtherMetadata = false);

// Why a toolkit run did not give a document, in one line: the last line it wrote to standard
// error, or its status.
QString ToolkitFailure(int exitCode, const QByteArray& errorTail);

using InfoField = QPair<QString, QString>;  // key as written to the toolkit, value

// The info file's text for the given fields, in order: for each an "InfoBegin" line, an
// "InfoKey: K" line and an "InfoValue: V" line; CR LF ends; one more CR LF at the end.
// Values go in the locale's 8-bit encoding with "&", CR and LF written as "&#38;", "&#13;"
// and "&#10;", which the toolkits decode, so each arrives exactly as typed.
QByteArray InfoText(const QList<InfoField>& fields);

// The preview rows of a dump ("Creator: v", "Producer: v", "Title: v", "Author: v"),
// in dump order. A line holding "InfoKey: Creator" (and so on) takes the next line as its
// value, with every "InfoValue:" removed and blanks trimmed; lines end at LF or CR LF.
// A key on the last line has no value and gives no row.
QStringList ParseDump(const QByteArray& dump);

// A dump's fields exactly as stored, entities undone: the /Info text entries, the catalog's
// XMP fields (our show_xmp, by /Info key) and the findings (show_hidden).
struct DumpFields {
    QMap<QString, QString> info;
    QMap<QString, QString> xmp;
    QStringList hidden;
};
DumpFields ParseFieldDump(const QByteArray& dump);

// A field as the preview, show and export read it: the /Info text, else (absent or empty) the
// catalog's XMP value, as where PDF/A-4 keeps it; `fromXmp`, when given, says which.
QString StoredField(const QMap<QString, QString>& info, const QMap<QString, QString>& xmp,
                    const QString& key, bool* fromXmp = nullptr);
