// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMap>
#include <QString>

// Reads a PDF's document information with libqpdf. Read-only: the file is never written.
class PdfInfoReader {
public:
    // The Info entries that hold text, by key without the slash, values as UTF-16 text.
    // Empty when the file is not a readable PDF, a password-protected one included.
    static QMap<QString, QString> read(const QString& path);
};
