// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

class QPDF;

// Makes PDF files for tests with libqpdf, and reads them back independently of our toolkit.
namespace TestPdf {

enum class Encryption { None, Rc4_40, Rc4_128, Aes128, Aes256 };

struct Recipe {
    int pages = 1;
    // Document-information entries, in insertion order of the map's keys; values are text.
    QMap<QString, QString> info = {};
    Encryption encryption = Encryption::None;
    QString userPassword = {};
    QString ownerPassword = QStringLiteral("owner");
    bool objectStreams = false;
    bool linearize = false;
    bool compressStreams = true;
    // The catalog's /Metadata packet, when not empty.
    QByteArray xmp = {};
    // Anything more, done to the document before it is written.
    std::function<void(QPDF&)> shape = {};
};

// Writes a PDF; returns false (with a message in *error) on failure.
bool write(const QString& path, const Recipe& recipe, QString* error = nullptr);

// Every field set, as the documents of the change tests hold them before a change.
extern const QMap<QString, QString> kEveryField;
// Writes `recipe` to `name` in `folder`, making the folders between; returns its path and
// throws std::runtime_error when it cannot be written.
QString make(const QString& folder, const QString& name,
             const Recipe& recipe = Recipe{.info = kEveryField});
// The names in `folder`, hidden ones too.
QStringList entries(const QString& folder);

// The file's document information as text values, opened with `password` when given.
// Throws std::runtime_error when the file cannot be read.
QMap<QString, QString> readInfo(const QString& path, const QString& password = {});

int pageCount(const QString& path, const QString& password = {});
// The catalog's /Metadata stream, decoded; null when there is none.
QByteArray metadata(const QString& path, const QString& password = {});
bool isEncrypted(const QString& path, const QString& password = {});

QByteArray readBytes(const QString& path);
// Writes `bytes` to `path`, making the folders above it; throws std::runtime_error on failure.
void writeBytes(const QString& path, const QByteArray& bytes = {},
                QIODevice::OpenMode mode = QIODevice::WriteOnly);

// Writes a PDF verbatim from object bodies numbered 1, 2, ... and the trailer's entries
// (besides /Size), with a correct cross-reference table; for shapes libqpdf would not write
// (a direct /Info, duplicate keys). Object 1 should be the catalog.
bool writeRaw(const QString& path, const QList<QByteArray>& objects,
              const QByteArray& trailerEntries);

// Appends an incremental update whose new /Info dictionary is `infoDictionary` (PDF syntax);
// the earlier /Info stays in the file's bytes, unreferenced. In an RC4-encrypted file (opened
// with `password`) its strings are encrypted with the key of the object's `generation`.
void appendInfoRevision(const QString& path, const QByteArray& infoDictionary,
                        const QString& password = {}, int generation = 0);

// Points startxref at a wrong offset; libqpdf can still repair such a file.
void breakStartxref(const QString& path);

// Every page's content, decoded, in page order.
QList<QByteArray> pageContents(const QString& path, const QString& password = {});

// Every Flate stream in the bytes inflated, those of earlier revisions too, which a reader of
// the newest revision never sees.
QByteArray everyStreamInflated(const QByteArray& bytes);

struct Structure {
    bool encrypted = false;
    int encryptionRevision = 0;  // /R: 2 RC4-40, 3 RC4-128, 4 AES-128, 6 AES-256
    bool linearized = false;
    bool objectStreams = false;  // some object lives in an object stream
    bool infoIndirect = false;
    bool warnings = false;  // reading it needed repairs
};
Structure structure(const QString& path, const QString& password = {});

}  // namespace TestPdf
