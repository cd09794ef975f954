// SPDX-License-Identifier: GPL-3.0-or-later
#include "PdfDate.h"
#include "Translation.h"
#include "TypedDate.h"

#include <QTest>

class TestTypedDate : public QObject {
    Q_OBJECT

private slots:
    // Berlin, so that a typed date without zone shows the zone of its own season.
    void typedDateGivesPdfDate_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");  // "refused" when the text is no date
        // The row name joins locale and typed text. The typed text is decoded from UTF-8 so
        // non-ASCII words arrive intact.
        const auto row = [](const char* locale, const char* typed, const char* written) {
            QTest::addRow("%s %s", locale, typed) << locale << QString::fromUtf8(typed) << written;
        };
        row("C", "D:20240501143000+02'00'", "D:20240501143000+02'00'");
        row("C", "  D:2024 ", "D:2024");
        // Z followed by a zero offset is reduced to a bare Z.
        row("C", "D:20240501143000Z00'00'", "D:20240501143000Z");
        row("C", "20221220004256Z'", "D:20221220004256Z");
        // A zone without apostrophes is rewritten in the quoted form.
        row("C", "D:20240501143000-0800", "D:20240501143000-08'00'");
        row("C", "D:20240230", "refused");
        row("C", "D:20241301", "refused");
        // Thirteen digits leave the minute incomplete, so the text is refused rather than cut.
        row("C", "D:2024050114306", "refused");
        // A date without a zone takes Berlin's offset on that day: May is +02'00', January (next
        // row) +01'00'.
        row("C", "2024-05-01", "D:20240501000000+02'00'");
        row("C", "2024-01-15 14:30", "D:20240115143000+01'00'");
        row("C", "2024-05-01T14:30:00Z", "D:20240501143000Z");
        // A lowercase t is accepted, and the fractional seconds are dropped.
        row("C", "2024-05-01t14:30:00.250-05:30", "D:20240501143000-05'30'");
        row("C", "2024:05:01 14:30:00+02:00", "D:20240501143000+02'00'");
        // An explicit +00:00 stays a numeric offset and is not turned into Z.
        row("C", "2024:05:01 14:30:00+00:00", "D:20240501143000+00'00'");
        row("C", "2024-05-01T14:30-05:00", "D:20240501143000-05'00'");
        row("C", "2024-02-29 23:59:59 +0100", "D:20240229235959+01'00'");
        row("C", "2023-02-29", "refused");
        row("C", "2024-02-30", "refused");
        row("C", "2024-05-01 24:00", "refused");
        row("C", "2024-05-01 14:30+25:00", "refused");
        row("C", "1 May 2024", "D:20240501000000+02'00'");
        row("en_US", "5/1/2024", "D:20240501000000+02'00'");
        row("en_US", "5/1/2024 2:30 PM", "D:20240501143000+02'00'");
        // 12:05 am is 00:05. In December Berlin is at +01'00'.
        row("en_US", "12/1/2024 12:05 am", "D:20241201000500+01'00'");
        row("en_US", "5/1/24", "refused");
        row("en_US", "31/31/2024", "refused");
        // en_GB reads day first, so the same text with month first (next row) is refused.
        row("en_GB", "31/12/2024 18:00:05", "D:20241231180005+01'00'");
        row("en_GB", "12/31/2024", "refused");
        row("de_DE", "1.5.2024", "D:20240501000000+02'00'");
        row("de_DE", "01.05.24", "refused");
        // From the fixed now of 10:20:30.400 UTC, Berlin summer time gives 12:20:30, with
        // milliseconds dropped. Today is that day at midnight, in any letter case.
        row("C", "now", "D:20240715122030+02'00'");
        row("C", "TODAY", "D:20240715000000+02'00'");
        // The words in the user's language too, the English ones still.
        row("de_DE", "Jetzt", "D:20240715122030+02'00'");
        row("de_DE", "now", "D:20240715122030+02'00'");
        row("zh_CN", "今天", "D:20240715000000+02'00'");
        // The German word is not taken under a French locale.
        row("fr_FR", "jetzt", "refused");
        // Blank input is not refused: it reads as ok with an empty date.
        row("C", "", "");
        row("C", "not a date", "refused");
    }

    void storedDateForms_data();
    void storedDateForms();
    void instantsCompare();

    void typedDateGivesPdfDate() {
        QFETCH(QString, locale);
        QFETCH(QString, typed);
        QFETCH(QString, written);
        // A fixed instant keeps the now and today rows independent of the clock.
        const QDateTime now(QDate(2024, 7, 15), QTime(10, 20, 30, 400), QTimeZone::utc());
        // The translation follows the row's locale, so the words for now and today come from that
        // language.
        Translation::install({locale}, QStringLiteral(QUILLSET_PROGRAM_DIR "/translations"));
        const TypedDate dates(now, QLocale(locale), QTimeZone("Europe/Berlin"));
        const TypedDate::Reading reading = dates.read(typed);
        if (written == QLatin1String("refused")) {
            // Refused means both not ok and no date; the message shows any date produced anyway.
            QVERIFY2(!reading.ok() && reading.pdfDate.isEmpty(), qPrintable(reading.pdfDate));
        } else {
            QVERIFY2(reading.ok(), qPrintable(reading.problem));
            QCOMPARE(reading.pdfDate, written);
        }
    }
};

// The forms dates are stored in, by PDF producers, XMP and ExifTool, as the sheet and XMP get
// them; "none" where no reader takes the text.
void TestTypedDate::storedDateForms_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("exif");
    QTest::addColumn<QString>("xmp");
    const auto row = [](const char* stored, const char* exif, const char* xmp) {
        QTest::addRow("%s", stored) << stored << exif << xmp;
    };
    row("D:20221220004256Z'", "2022:12:20 00:42:56Z", "2022-12-20T00:42:56Z");       // LibreOffice
    row("D:20261207195349Z00'00'", "2026:12:07 19:53:49Z", "2026-12-07T19:53:49Z");  // Ghostscript
    // A missing closing apostrophe (next row) and an unquoted offset are both read.
    row("D:20240501143000+05'30'", "2024:05:01 14:30:00+05:30", "2024-05-01T14:30:00+05:30");
    row("D:20240501143000+05'30", "2024:05:01 14:30:00+05:30", "2024-05-01T14:30:00+05:30");
    row("D:20240501143000-0800", "2024:05:01 14:30:00-08:00", "2024-05-01T14:30:00-08:00");
    row("D:20240501143000-00'30'", "2024:05:01 14:30:00-00:30", "2024-05-01T14:30:00-00:30");
    // For XMP a zero offset becomes Z, while the exif form keeps +00:00.
    row("D:20240501143000+00'00'", "2024:05:01 14:30:00+00:00", "2024-05-01T14:30:00Z");
    row("20240501143000", "2024:05:01 14:30:00", "2024-05-01T14:30:00");
    // Exif fills missing fields with January, day 1 and zero time; XMP keeps only the precision
    // given, as "2024" or minutes in "14:00".
    row("D:2024", "2024:01:01 00:00:00", "2024");
    row("D:20240501", "2024:05:01 00:00:00", "2024-05-01");
    row("D:2024050114+02'00'", "2024:05:01 14:00:00+02:00", "2024-05-01T14:00+02:00");
    row("2024-05-01T14:30:00.25+02:00", "2024:05:01 14:30:00+02:00", "2024-05-01T14:30:00+02:00");
    row("2024:05:01 14:30:00Z", "2024:05:01 14:30:00Z", "2024-05-01T14:30:00Z");
    row("2024-05", "2024:05:01 00:00:00", "2024-05");
    // Refused: Z with a nonzero offset, an odd digit count, hour 24 in the zone, 29 February 2023,
    // trailing text, Z after a date only, and a bare prefix.
    for (const char* none : {"D:20240501143000Z05'00'", "D:2024050", "D:20240501143000+24'00'",
                             "D:20230229", "D:20240501143000+02'00'x", "2024-05-01Z", "D:"}) {
        row(none, "none", "none");
    }
}

void TestTypedDate::storedDateForms() {
    QFETCH(QString, stored);
    QFETCH(QString, exif);
    QFETCH(QString, xmp);
    const std::optional<PdfDate> date = PdfDate::read(stored.toStdString());
    QCOMPARE(date ? QString::fromStdString(date->exif()) : QStringLiteral("none"), exif);
    QCOMPARE(date ? QString::fromStdString(date->xmp()) : QStringLiteral("none"), xmp);
    if (date) {
        // Every form written reads back as the same instant, and the window shows it so.
        for (const std::string& written : {date->pdf(), date->xmp(), date->exif()}) {
            QVERIFY2(PdfDate::read(written)->sameInstant(*date), written.c_str());
        }
        const QDateTime shown = TypedDate::stored(stored);
        // The first 19 characters of the exif form are its date and time without zone, which the
        // shown value must match.
        QCOMPARE(shown.toString(QStringLiteral("yyyy:MM:dd HH:mm:ss")), exif.left(19));
        // The shown value is local time exactly when the stored text had no zone.
        QCOMPARE(shown.timeSpec() == Qt::LocalTime, !date->hasZone());
    }
}

// One instant however written; a date without a zone is no instant in UTC.
void TestTypedDate::instantsCompare() {
    const auto same = [](const char* a, const char* b) {
        return PdfDate::read(a)->sameInstant(*PdfDate::read(b));
    };
    QVERIFY(same("D:20240501143000+02'00'", "2024-05-01T12:30:00Z"));
    // The offset moves the instant across midnight: 00:30 at +02:00 on 1 May is 22:30 UTC on 30
    // April.
    QVERIFY(same("D:20240501003000+02'00'", "2024:04:30 22:30:00Z"));
    QVERIFY(!same("D:20240501143000+02'00'", "2024-05-01T16:30:00Z"));
    // A date without a zone is not taken as UTC, so it matches no zoned instant.
    QVERIFY(!same("D:20240501143000", "2024-05-01T14:30:00Z"));
    // Two dates without a zone compare equal when their fields, with defaults filled, are the
    // same.
    QVERIFY(same("D:2024", "2024:01:01 00:00:00"));
}

QTEST_GUILESS_MAIN(TestTypedDate)
#include "TestTypedDate.moc"
