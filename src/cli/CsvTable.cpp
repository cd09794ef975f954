// SPDX-License-Identifier: GPL-3.0-or-later
#include "CsvTable.h"

#include "PathHelpers.h"

#include <stdexcept>
#include <utility>

QByteArray CsvTable::line(const QStringList& fields) {
    QByteArray out;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        QByteArray field = NameToBytes(fields[i]);  // a name that is not UTF-8 as its bytes
        if (field.contains(',') || field.contains('"') || field.contains('\r') ||
            field.contains('\n')) {
            field = '"' + field.replace("\"", "\"\"") + '"';
        }
        out += (i > 0 ? "," : "") + field;
    }
    return out + "\r\n";
}

QList<QStringList> CsvTable::read(const QByteArray& bytes) {
    // Bytes that are not UTF-8 are kept (a file's name as the file system gave it).
    const QString text = NameFromBytes(bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes);
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;     // inside a quoted field
    bool wasQuoted = false;  // the field began with a quote and it was closed
    int lineNumber = 1;
    int quoteLine = 0;
    const auto endField = [&] {
        row << field;
        field.clear();
        wasQuoted = false;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    quoted = false;
                    wasQuoted = true;
                }
            } else {
                lineNumber += c == QLatin1Char('\n');
                field += c;
            }
            continue;
        }
        if (c == QLatin1Char(',')) {
            endField();
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) {
                ++i;
            }
            endField();
            rows << std::exchange(row, {});
            ++lineNumber;
        } else if (c == QLatin1Char('"') && field.isEmpty() && !wasQuoted) {
            quoted = true;
            quoteLine = lineNumber;
        } else if (wasQuoted || c == QLatin1Char('"')) {
            throw std::runtime_error(QStringLiteral("line %1: a quote in the middle of a field")
                                         .arg(lineNumber)
                                         .toStdString());
        } else {
            field += c;
        }
    }
    if (quoted) {
        throw std::runtime_error(
            QStringLiteral("line %1: a quote that is never closed").arg(quoteLine).toStdString());
    }
    if (!field.isEmpty() || !row.isEmpty() || wasQuoted) {
        endField();
        rows << row;
    }
    return rows;
}
