// SPDX-License-Identifier: GPL-3.0-or-later
#include "ErrorReport.h"
#include "HandlerGuard.h"
#include "ReadableWindow.h"
#include "ScriptedDialogs.h"

#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>

#include <vector>

namespace {
// A routine with no report of its own; its failure belongs to the calling step.
void failingRoutine() {
    throw HandlerFailure(QStringLiteral("File not found"));
}
}  // namespace

class TestErrorReport : public QObject {
    Q_OBJECT

private slots:
    void reportShape() {
        ScriptedDialogs dialogs;
        ReportHandlerError(HandlerLocation("Form1", "Form_Load"), 104, "Access denied");
        const auto shown = dialogs.shown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].title, QStringLiteral("Application Error"));
        QCOMPARE(shown[0].icon, QMessageBox::Warning);
        QCOMPARE(shown[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(shown[0].text,
                 QStringLiteral("Access denied\r\nin Metaquill11/7/2013.Form1.Form_Load at line "
                                "104\r\rPlease email screenshot of this message to ") +
                     QLatin1String(kSupportEmail));
    }

    void realBoxShowsTheReportOnSeparateLines() {
        QString text;
        QString title;
        Qt::TextFormat format = Qt::AutoText;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            text = box->text();
            title = box->windowTitle();
            format = box->textFormat();
            box->accept();
        });
        ReportHandlerError(HandlerLocation("Form1", "PushButton9_Click"), 100, "Disk full");
        QCOMPARE(title, QStringLiteral("Application Error"));
        int width = 0;
        QTimer::singleShot(0, [&] {
            width = QApplication::activeModalWidget()->width();
            QApplication::activeModalWidget()->close();
        });
        Dialogs::message(nullptr, QStringLiteral("No files added."));
        // Its title whole beside the title bar's buttons.
        QVERIFY(width > QFontMetrics(QApplication::font()).horizontalAdvance("Quillset") + 120);
        QCOMPARE(format, Qt::PlainText);  // a file name "<b>x.pdf" is shown as typed
        QVERIFY(!text.contains(QLatin1Char('\r')));
        QVERIFY(text.startsWith(QStringLiteral(
            "Disk full\nin Metaquill11/7/2013.Form1.PushButton9_Click at line 100\n\nPlease")));
    }

    // Help's contact address: a link to open, never broken across lines, however narrow.
    void realBoxKeepsItsLinkWhole() {
        const QString address = QStringLiteral("https://www.example-site.org/contact-us/help-desk");
        QTextDocument laidOut;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box->textInteractionFlags().testFlag(Qt::LinksAccessibleByMouse));
            laidOut.setHtml(box->text());
            box->accept();
        });
        Dialogs::messageWithLink(nullptr, QStringLiteral("Ask <us> at "), address);
        laidOut.setTextWidth(60);
        laidOut.size();  // lays it out
        const QTextCursor found = laidOut.find(address);
        QCOMPARE(found.charFormat().anchorHref(), address);
        const QTextLayout* layout = found.block().layout();
        const int start = found.selectionStart() - found.block().position();
        QVERIFY(layout->lineCount() > 0 && laidOut.toPlainText().startsWith("Ask <us> at"));
        QCOMPARE(layout->lineForTextPosition(start).lineNumber(),
                 layout->lineForTextPosition(start + address.size() - 1).lineNumber());
    }

    // A password prompt shows dots, and its file name as plain text, an "&" in it as typed.
    void realPasswordBoxHidesWhatIsTyped() {
        QLineEdit::EchoMode echo = QLineEdit::Normal;
        QList<Qt::TextFormat> formats;
        QStringList shown;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            QVERIFY(box);
            echo = box->textEchoMode();
            for (const QLabel* label : box->findChildren<QLabel*>()) {
                formats << label->textFormat();
                shown << (label->buddy() ? PlainCaption(label->text()) : label->text());
            }
            box->findChild<QLineEdit*>()->setText(QStringLiteral("secret"));
            box->accept();
        });
        QCOMPARE(Dialogs::password(nullptr, QStringLiteral("<b>Smith & Jones.pdf</b>"),
                                   QStringLiteral("P")),
                 QStringLiteral("secret"));
        QCOMPARE(echo, QLineEdit::Password);
        QCOMPARE(formats, QList<Qt::TextFormat>{Qt::PlainText});
        QCOMPARE(shown, QStringList{"<b>Smith & Jones.pdf</b>"});
    }

    void emptyDescriptionStartsWithLineBreak() {
        QVERIFY(HandlerErrorMessage(HandlerLocation("Form1", "PushButton9_Click"), 100, {})
                    .startsWith(QStringLiteral(
                        "\r\nin Metaquill11/7/2013.Form1.PushButton9_Click at line 100")));
    }

    void failingStepsAreReportedAndSkipped() {
        ScriptedDialogs dialogs;
        std::vector<int> ran;
        HandlerGuard g("Form1", "PushButton1_Click");
        g.step(100, [&] { ran.push_back(100); });
        g.step(102, [&] {
            throw HandlerFailure("first");
            ran.push_back(102);
        });
        g.step(104, [&] { failingRoutine(); });
        g.step(106, [&] { ran.push_back(106); });

        QCOMPARE(ran, (std::vector<int>{100, 106}));
        const auto shown = dialogs.shown();
        QCOMPARE(shown.size(), 2);
        QVERIFY(shown[0].text.startsWith(
            "first\r\nin Metaquill11/7/2013.Form1.PushButton1_Click at line 102\r\r"));
        QVERIFY(shown[1].text.startsWith(
            "File not found\r\nin Metaquill11/7/2013.Form1.PushButton1_Click at line 104\r\r"));
    }

    void failingConditionEntersItsBranch() {
        ScriptedDialogs dialogs;
        HandlerGuard g("Form2", "PushButton4_Click");
        bool entered = false;
        if (g.test(248, []() -> bool { throw std::runtime_error("Bad file name"); })) {
            entered = true;
        }
        QVERIFY(entered);
        QVERIFY(!g.test(250, [] { return false; }));
        QCOMPARE(dialogs.shown().size(), 1);
    }

    void stdAndUnknownFailuresAreReported() {
        ScriptedDialogs dialogs;
        HandlerGuard g("Form1", "PushButton3_Click");
        g.step(100, [] { throw std::runtime_error("Out of memory"); });
        g.step(102, [] { throw 42; });
        const auto shown = dialogs.shown();
        QCOMPARE(shown.size(), 2);
        QVERIFY(shown[0].text.startsWith("Out of memory\r\n"));
        QVERIFY(shown[1].text.contains("at line 102"));
    }

    void quietlySwallowsEverything() {
        ScriptedDialogs dialogs;
        Quietly([] { throw HandlerFailure("ignored"); });
        QVERIFY(dialogs.shown().isEmpty());
    }
};

QTEST_MAIN(TestErrorReport)
#include "TestErrorReport.moc"
