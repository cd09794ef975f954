// SPDX-License-Identifier: GPL-3.0-or-later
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
        const auto row = [](const char* locale, const char* typed, const char* written) {
            QTest::addRow("%s %s", locale, typed) << locale << QString::fromUtf8(typed) << written;
        };
        row("C", "D:20240501143000+02'00'", "D:20240501143000+02'00'");
        row("C", "  D:2024 ", "D:2024");
        row("C", "D:20240501143000Z00'00'", "D:20240501143000Z00'00'");
        row("C", "D:20240230", "refused");
        row("C", "D:20241301", "refused");
        row("C", "D:2024050114306", "refused");
        row("C", "2024-05-01", "D:20240501000000+02'00'");
        row("C", "2024-01-15 14:30", "D:20240115143000+01'00'");
        row("C", "2024-05-01T14:30:00Z", "D:20240501143000Z");
        row("C", "2024-05-01t14:30:00.250-05:30", "D:20240501143000-05'30'");
        row("C", "2024:05:01 14:30:00+02:00", "D:20240501143000+02'00'");
        row("C", "2024-02-29 23:59:59 +0100", "D:20240229235959+01'00'");
        row("C", "2023-02-29", "refused");
        row("C", "2024-02-30", "refused");
        row("C", "2024-05-01 24:00", "refused");
        row("C", "2024-05-01 14:30+25:00", "refused");
        row("C", "1 May 2024", "D:20240501000000+02'00'");
        row("en_US", "5/1/2024", "D:20240501000000+02'00'");
        row("en_US", "5/1/2024 2:30 PM", "D:20240501143000+02'00'");
        row("en_US", "12/1/2024 12:05 am", "D:20241201000500+01'00'");
        row("en_US", "5/1/24", "refused");
        row("en_US", "31/31/2024", "refused");
        row("en_GB", "31/12/2024 18:00:05", "D:20241231180005+01'00'");
        row("en_GB", "12/31/2024", "refused");
        row("de_DE", "1.5.2024", "D:20240501000000+02'00'");
        row("de_DE", "01.05.24", "refused");
        row("C", "now", "D:20240715122030+02'00'");
        row("C", "TODAY", "D:20240715000000+02'00'");
        // The words in the user's language too, the English ones still.
        row("de_DE", "Jetzt", "D:20240715122030+02'00'");
        row("de_DE", "now", "D:20240715122030+02'00'");
        row("zh_CN", "今天", "D:20240715000000+02'00'");
        row("fr_FR", "jetzt", "refused");
        row("C", "", "");
        row("C", "not a date", "refused");
    }

    void typedDateGivesPdfDate() {
        QFETCH(QString, locale);
        QFETCH(QString, typed);
        QFETCH(QString, written);
        const QDateTime now(QDate(2024, 7, 15), QTime(10, 20, 30, 400), QTimeZone::utc());
        Translation::install({locale}, QStringLiteral(QUILLSET_PROGRAM_DIR "/translations"));
        const TypedDate dates(now, QLocale(locale), QTimeZone("Europe/Berlin"));
        const TypedDate::Reading reading = dates.read(typed);
        if (written == QLatin1String("refused")) {
            QVERIFY2(!reading.ok() && reading.pdfDate.isEmpty(), qPrintable(reading.pdfDate));
        } else {
            QVERIFY2(reading.ok(), qPrintable(reading.problem));
            QCOMPARE(reading.pdfDate, written);
        }
    }
};

QTEST_GUILESS_MAIN(TestTypedDate)
#include "TestTypedDate.moc"
