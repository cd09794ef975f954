// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QMap>
#include <QString>

// The eight document-information fields of a PDF as stored in it (dates as PDF dates), and
// the XMP counterparts of those fields where the file carries an XMP packet. Read-only.
class PdfFields {
public:
    // The Info keys in field order.
    static const QList<QString>& keys();
    // The XMP property that mirrors each Info key ("dc:title", ...).
    static QString xmpName(const QString& key);

    // Reads `path` with libqpdf; `error` says why when nothing could be read.
    static PdfFields read(const QString& path, const QString& password, QString* error);

    QMap<QString, QString> info;  // the text entries among the eight, by key
    QMap<QString, QString> xmp;   // by Info key, the XMP value where there is one

    // The XMP values that do not say what the Info value says (dates compared as instants
    // written alike), by Info key.
    QMap<QString, QString> xmpDifferences() const;
};
