// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Comma-separated values as RFC 4180 writes them: a field holding a comma, a double quote,
// CR or LF is quoted, a quote inside doubled; lines end in CR LF; UTF-8.
class CsvTable {
public:
    static QByteArray line(const QStringList& fields);

    // The rows of a whole text, the header among them; a leading UTF-8 byte-order mark is
    // skipped. Throws std::runtime_error naming the line of a broken quote.
    static QList<QStringList> read(const QByteArray& text);
};
