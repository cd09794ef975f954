// SPDX-License-Identifier: GPL-3.0-or-later
#include "TypedDate.h"

#include "PdfDate.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace {

// These reason texts are returned as the second member of a Reading whenever no date can be
// written.
const QString kNoCalendarDay = QStringLiteral("it is not a day of the calendar");
const QString kNoTime = QStringLiteral("it is not a time of day");
const QString kNoZone = QStringLiteral("its time zone is not one");
const QString kTwoDigitYear =
    QStringLiteral("a two-digit year is ambiguous: type the year with four digits");
const QString kNoForm = QStringLiteral("it has no form of date that is read here");

// A typed zone ("Z", "+02", "+0200", "+02:00") in minutes east of UTC; none when it is no zone.
std::optional<int> typedZone(const QString& zone) {
    // "z" is taken as "Z" too.
    if (zone.compare(QLatin1String("Z"), Qt::CaseInsensitive) == 0) {
        return 0;
    }
    // Example: "-05:30" gives -(5 * 60 + 30) = -330, and "+02" gives 120.
    static const QRegularExpression form(QStringLiteral("^([+-])(\\d{2}):?(\\d{2})?$"));
    const QRegularExpressionMatch m = form.match(zone);
    // Read before the match is checked. Without a match the captures are empty and toInt() gives
    // 0, which does not matter because hasMatch() decides next.
    const int hours = m.captured(2).toInt();
    const int minutes = m.captured(3).toInt();
    if (!m.hasMatch() || hours > 23 || minutes > 59) {
        return std::nullopt;
    }
    return (m.captured(1) == QLatin1String("-") ? -1 : 1) * (hours * 60 + minutes);
}

// Without AM or PM the hour is returned as typed, and QTime rejects anything over 23. With them,
// only 1 to 12 is accepted, and -1 makes the QTime invalid. 12 am gives 0, 12 pm gives 12, 3 pm
// gives 15.
int hour12(int hour, const QString& amPm) {
    if (amPm.isEmpty()) {
        return hour;
    }
    if (hour < 1 || hour > 12) {
        return -1;
    }
    const bool pm = amPm.compare(QLatin1String("p"), Qt::CaseInsensitive) == 0;
    return hour % 12 + (pm ? 12 : 0);
}

}  // namespace

TypedDate::TypedDate(QDateTime now, QLocale locale, QTimeZone zone)
    : now_(std::move(now)), locale_(std::move(locale)), zone_(std::move(zone)) {}

TypedDate::Reading TypedDate::read(const QString& typed) const {
    // Empty or blank input gives an empty Reading: neither a date nor a reason.
    const QString text = typed.trimmed();
    if (text.isEmpty()) {
        return {};
    }
    // The English words always, and the user's language's.
    const auto word = [&text](const char* english, const QString& translated) {
        return text.compare(QLatin1String(english), Qt::CaseInsensitive) == 0 ||
               text.compare(translated, Qt::CaseInsensitive) == 0;
    };
    // "now" is cut to whole seconds in the configured zone.
    if (word("now", QCoreApplication::translate("TypedDate", "now"))) {
        const QDateTime here = now_.toTimeZone(zone_);
        return fromParts(here.date(),
                         QTime(here.time().hour(), here.time().minute(), here.time().second()), {});
    }
    if (word("today", QCoreApplication::translate("TypedDate", "today"))) {
        return fromParts(now_.toTimeZone(zone_).date(), QTime(0, 0), {});
    }
    if (const std::optional<PdfDate> date = PdfDate::read(text.toStdString())) {
        // A PDF date means what it says, to its precision; any other is written whole, on the
        // local zone when it names none.
        if (date->form() == PdfDate::Form::Pdf) {
            return {QString::fromStdString(date->pdf()), {}};
        }
        if (date->hasZone()) {
            return {QString::fromStdString(date->whole().pdf()), {}};
        }
        // A form that names no zone is read as a clock time by stored(); fromParts() then puts it
        // on the configured zone.
        const QDateTime clock = stored(text);
        return fromParts(clock.date(), clock.time(), {});
    }
    return fromLocale(text);
}

TypedDate::Reading TypedDate::fromLocale(const QString& text) const {
    const QString fourDigits = localShortFormat();
    // The locale's short form with a four-digit year, tried first on the whole text as a date
    // alone, at midnight.
    QDate date = locale_.toDate(text, fourDigits);
    if (date.isValid()) {
        return fromParts(date, QTime(0, 0), {});
    }
    // A time after the date: 24-hour, or 12-hour with AM or PM, and perhaps a zone.
    static const QRegularExpression timed(
        QStringLiteral("^(.*\\S)\\s+(\\d{1,2})[:.](\\d{2})(?:[:.](\\d{2}))?(?:\\s*([ap])\\.?m\\.?)?"
                       "\\s*(Z|[+-][\\d:]+)?$"),
        QRegularExpression::CaseInsensitiveOption);
    // Captures: 1 date text, 2 hour, 3 minute, 4 optional seconds, 5 "a" or "p", 6 zone. In a
    // German locale, "01.05.2024 2:30 pm +02" gives 01.05.2024 at 14:30:00, 120 minutes east.
    const QRegularExpressionMatch m = timed.match(text);
    QString datePart = text;
    if (m.hasMatch()) {
        datePart = m.captured(1);
        date = locale_.toDate(datePart, fourDigits);
        if (date.isValid()) {
            // Missing seconds capture as empty, and toInt() gives 0.
            const QTime time(hour12(m.captured(2).toInt(), m.captured(5)), m.captured(3).toInt(),
                             m.captured(4).toInt());
            return fromParts(date, time, m.captured(6));
        }
    }
    // This second reading only picks the reason. A date that reads with a two-digit year is
    // refused as ambiguous instead of reported as unreadable. It uses the date part before any
    // time.
    QString twoDigits = fourDigits;
    twoDigits.replace(QLatin1String("yyyy"), QLatin1String("yy"));
    if (locale_.toDate(datePart, twoDigits).isValid()) {
        return {{}, kTwoDigitYear};
    }
    return {{}, kNoForm};
}

TypedDate::Reading TypedDate::fromParts(QDate date, QTime time, const QString& zone) const {
    if (!date.isValid()) {
        return {{}, kNoCalendarDay};
    }
    if (!time.isValid()) {
        return {{}, kNoTime};
    }
    std::optional<int> east;
    if (!zone.isEmpty()) {
        east = typedZone(zone);
        if (!east) {
            return {{}, kNoZone};
        }
    } else {
        // The zone in force at that date and time, summer time included; a time skipped by
        // a clock change comes out as the zone gives it.
        const QDateTime local(date, time, zone_);
        date = local.date();
        time = local.time();
        // The offset comes in seconds; the PDF date takes minutes.
        east = local.offsetFromUtc() / 60;
    }
    // PdfDate::of may still refuse the parts; that is reported as no calendar day.
    const std::optional<PdfDate> written = PdfDate::of(
        date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second(), east);
    return {written ? QString::fromStdString(written->pdf()) : QString(),
            written ? QString() : kNoCalendarDay};
}

// The date is parsed back from its exif text, "yyyy:MM:dd HH:mm:ss": the day from the first 10
// characters, the time from the 8 after the space. Without a zone it becomes local time.
QDateTime TypedDate::stored(const QString& text) {
    const std::optional<PdfDate> date = PdfDate::read(text.toStdString());
    if (!date) {
        return {};
    }
    const QString clock = QString::fromStdString(date->exif());
    const QDate day = QDate::fromString(clock.left(10), QStringLiteral("yyyy:MM:dd"));
    const QTime time = QTime::fromString(clock.mid(11, 8), QStringLiteral("HH:mm:ss"));
    const std::optional<int> east = date->eastMinutes();
    return east ? QDateTime(day, time, QTimeZone(*east * 60)) : QDateTime(day, time);
}

// "dd.MM.yy" becomes "d.M.yyyy", so one-digit days and months are read too. The lookarounds leave
// "MMM" and "dddd" (month and day names) as they are.
QString TypedDate::localShortFormat() const {
    // Days and months of one or two digits, and always a four-digit year.
    QString format = locale_.dateFormat(QLocale::ShortFormat);
    static const QRegularExpression year(QStringLiteral("y+"));
    static const QRegularExpression dayOrMonth(QStringLiteral("(?<![dM])(d|M)\\1(?![dM])"));
    format.replace(year, QStringLiteral("yyyy"));
    format.replace(dayOrMonth, QStringLiteral("\\1"));
    return format;
}

// The locale's own example is 1 May 2024 in the same short form that fromLocale() reads.
QString TypedDate::examples() const {
    return QStringLiteral("2024-05-01, 2024-05-01 14:30, 2024:05:01 14:30:00+02:00, ") +
           locale_.toString(QDate(2024, 5, 1), localShortFormat()) +
           QStringLiteral(", now, today or D:20240501143000+02'00'");
}
