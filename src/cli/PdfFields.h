// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// The eight document-information fields of a PDF as stored in it, the catalog's XMP
// counterparts of those fields, and what else the file carries: all as our toolkit reads them,
// in its process, as the window reads them. Read-only.
class PdfFields {
public:
    // The Info keys in field order.
    static const QList<QString>& keys();
    // The XMP property that mirrors each Info key ("dc:title", ...).
    static QString xmpName(const QString& key);

    // Reads `path` through the toolkit, with its findings when `withHidden`; `error` says why
    // when nothing could be read.
    static PdfFields read(const QString& path, const QString& password, bool withHidden,
                          QString* error);

    QMap<QString, QString> info;  // the text entries among the eight, by key
    QMap<QString, QString> xmp;   // by Info key, the XMP value where there is one
    QStringList hidden;           // what else the file carries, as the window lists it

    // A field as StoredField() reads it: the Info value, else (absent or empty) the XMP one; a
    // date any reader accepts in ExifTool's form, any other as stored. Null when neither holds it.
    QString shown(const QString& key) const;

    // The XMP values that do not say what a non-empty Info value says (dates compared as
    // instants), by Info key.
    QMap<QString, QString> xmpDifferences() const;
};

// Whether two values of a field say the same: dates as instants (or as the same text when
// no reader accepts them), any other text exactly.
bool SameFieldValue(const QString& key, const QString& a, const QString& b);
