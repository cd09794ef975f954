// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTimeZone>

#include <optional>

// Reads a date as a person types it and gives the PDF date to write
// (D:YYYYMMDDHHmmSS+HH'mm'). Accepted:
// - a PDF date ("D:2024", "D:20240501143000+02'00'", the forms of PdfDate), written
//   canonically, without a zone when it has none;
// - ISO 8601 and ExifTool's form: 2024-05-01, 2024-05-01 14:30, 2024-05-01T14:30:00Z,
//   2024:05:01 14:30:00+02:00;
// - the locale's short date with a four-digit year (5/1/2024, 01.05.2024), optionally
//   followed by a time; two-digit years are refused, being ambiguous;
// - "now" (the run's instant) and "today" (its date at midnight).
// Without a typed zone the local zone of that date and time is written. Days that are not
// on the calendar (2024-02-30) are refused. An empty text stays empty: it clears the field.
class TypedDate {
public:
    struct Reading {
        QString pdfDate;  // what is written, when the text could be read
        QString problem;  // why not, otherwise
        bool ok() const { return problem.isEmpty(); }
    };

    // `now` is the one instant that "now" and "today" mean for a whole run.
    explicit TypedDate(QDateTime now, QLocale locale = QLocale(),
                       QTimeZone zone = QTimeZone::systemTimeZone());

    Reading read(const QString& typed) const;

    // A date as a PDF, its XMP or ExifTool stores it, for showing: at its own offset from
    // UTC, or on the local clock when it has no zone; invalid when no reader accepts it.
    static QDateTime stored(const QString& text);

    // Examples of what is accepted, in the locale's order, for a box that refuses a text.
    QString examples() const;

private:
    QString localShortFormat() const;
    Reading fromParts(QDate date, QTime time, const QString& zone) const;
    Reading fromLocale(const QString& text) const;

    QDateTime now_;
    QLocale locale_;
    QTimeZone zone_;
};
