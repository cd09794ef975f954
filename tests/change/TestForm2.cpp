// SPDX-License-Identifier: GPL-3.0-or-later
#include "DesignFrame.h"
#include "Form1.h"
#include "Form2.h"
#include "HomePage.h"
#include "Settings.h"
#include "StartedProgram.h"
#include "TestPdf.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <memory>

// The fields window, and the main window's "Next" and "Help" that lead to it.
class TestForm2 : public QObject {
    Q_OBJECT

    std::unique_ptr<StartedProgram> program;
    Form1* form = nullptr;
    ScriptedDialogs* dialogs = nullptr;

    template <typename T = QWidget>
    T* in2(const char* name) {
        return form->fieldsWindow()->findChild<T*>(name);
    }
    QRadioButton* option(int n) {
        return in2<QRadioButton>(qPrintable(QStringLiteral("Option%1").arg(n)));
    }
    QLineEdit* text(int n) { return in2<QLineEdit>(qPrintable(QStringLiteral("Text%1").arg(n))); }

    void next() { QTest::mouseClick(form->findChild<QPushButton*>("PushButton2"), Qt::LeftButton); }
    void back() { QTest::mouseClick(in2<QPushButton>("PushButton3"), Qt::LeftButton); }

    // The fields window over listed files, changed by the real toolkit after `before`.
    void openWithTheRealToolkit(const QStringList& paths, const QString& before = {}) {
        program->useToolkitScript(before + "\nexec \"$REAL\" \"$@\"");
        program->addFiles(paths);
        next();
        dialogs->shown();
    }
    void start() { QTest::mouseClick(in2<QPushButton>("PushButton4"), Qt::LeftButton); }
    static QStringList manyFiles(const QTemporaryDir& docs, int count) {
        QStringList paths;
        for (int i = 0; i < count; ++i) {
            paths << docs.filePath(QStringLiteral("%1.pdf").arg(i));
            if (!TestPdf::write(paths.last(), {.info = {{"Title", "Old"}}})) {
                return {};
            }
        }
        return paths;
    }
    void openFieldsWindow() {
        program->addFiles({"/docs/a.pdf", "/docs/b.pdf"});
        next();
        QVERIFY(form->fieldsWindow());
        QVERIFY(QTest::qWaitForWindowExposed(form->fieldsWindow()));
        QVERIFY(dialogs->shown().size() == 1);  // the open-file dialog only
    }

    // The focusable widgets in tab order, from Text1 on.
    QStringList tabOrder() {
        QStringList names;
        QWidget* w = text(1);
        do {
            if (w->focusPolicy() & Qt::TabFocus) {
                names << w->objectName();
            }
            w = w->nextInFocusChain();
        } while (w != text(1));
        return names;
    }

private slots:
    void init() {
        program = std::make_unique<StartedProgram>();
        form = &program->form();
        dialogs = &program->dialogs();
    }

    void cleanup() { program.reset(); }

    void nextWithEmptyListOnlySaysSo() {
        next();
        const auto shown = dialogs->shown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].kind, Dialogs::Kind::Message);
        QCOMPARE(shown[0].text, QStringLiteral("No files added."));
        QCOMPARE(shown[0].title, QStringLiteral("Quillset"));
        QCOMPARE(shown[0].icon, QMessageBox::NoIcon);
        QCOMPARE(shown[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QVERIFY(form->isVisible());
        QVERIFY(!form->fieldsWindow());
    }

    void helpShowsTheFourParagraphs() {
        program->addFiles({"/docs/a.pdf"});
        dialogs->shown();
        QTest::mouseClick(form->findChild<QPushButton*>("PushButton3"), Qt::LeftButton);
        const auto shown = dialogs->shown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].title, QStringLiteral("Quillset"));
        QCOMPARE(shown[0].icon, QMessageBox::NoIcon);
        QCOMPARE(shown[0].text,
                 QStringLiteral(
                     "This program will change the description fields of PDF files. These "
                     "description fields can be seen by going into Acrobat and going to File > "
                     "Properties > Description\r\r"
                     "This program will not change description fields that can not be manually "
                     "changed when going to Acrobat > File > Properties > Description\r\r"
                     "When description fields can not be manually changed in Acrobat, it means "
                     "that they are locked and can never be changed even with this program.\r\r"
                     "Questions? Please contact Team Ravelock at ") +
                     QLatin1String(kContactPageUrl));
        QVERIFY(form->isVisible());
    }

    void opensAsDesigned() {
        openFieldsWindow();
        Form2* f2 = form->fieldsWindow();
        QVERIFY(!form->isVisible());
        QCOMPARE(f2->windowTitle(), QStringLiteral("Quillset"));
        // The design's 334 high, and the check box's row; wider by what a date box needs.
        const int grown = f2->width() - 616;
        QCOMPARE(f2->height(), 358);
        QVERIFY(grown >= 0 && grown < 40);
        QCOMPARE(f2->minimumSize(), f2->maximumSize());
        QVERIFY(!f2->windowIcon().isNull());
        QVERIFY(!f2->handCursor());  // no cursor file in the program folder

        const QStringList frames = {"&Title",   "S&ubject",  "&Author",        "&Keywords",
                                    "&Creator", "&Producer", "Creation &Date", "&Modified Date"};
        for (int k = 1; k <= 8; ++k) {
            auto* frame = in2<QGroupBox>(qPrintable(QStringLiteral("Frame%1").arg(k)));
            QCOMPARE(frame->title(), frames[k - 1]);
            QCOMPARE(frame->parentWidget()->objectName(),
                     k <= 4 ? QStringLiteral("Form2") : QStringLiteral("Frame9"));
            QCOMPARE(text(k)->text(), QString());
            QCOMPARE(text(k)->parentWidget(), frame);
        }
        // A frame's mnemonic shows as an underline, never as an "&": the underline's rows alone
        // differ from the bare caption.
        const QImage marked = DesignFrame("Creation &Date", nullptr).grab().toImage();
        const QImage bare = DesignFrame("Creation Date", nullptr).grab().toImage();
        int rowsDiffering = 0;
        for (int y = 0; y < bare.height(); ++y) {
            rowsDiffering += marked.copy(0, y, bare.width(), 1) != bare.copy(0, y, bare.width(), 1);
        }
        QVERIFY(rowsDiffering >= 1 && rowsDiffering <= 2);
        QCOMPARE(in2<QGroupBox>("Frame9")->title(), QStringLiteral("Acrobat 7.0 and lower only"));
        QCOMPARE(in2<QGroupBox>("Frame9")->geometry(), QRect(311, 8, 297 + grown, 249));
        QCOMPARE(in2<QGroupBox>("Frame6")->geometry(), QRect(8, 72, 281 + grown, 57));
        QCOMPARE(text(1)->geometry(), QRect(128, 16, 161, 19));
        QCOMPARE(text(8)->geometry(), QRect(128, 16, 137 + grown, 19));
        QCOMPARE(option(1)->geometry(), QRect(16, 48, 105, 17));
        // Every frame closed at the bottom, also where the next one overlaps it by a pixel.
        const QImage shot = f2->grab().toImage();
        for (int k = 1; k <= 8; ++k) {
            auto* frame = in2<QGroupBox>(qPrintable(QStringLiteral("Frame%1").arg(k)));
            const QPoint bottom = frame->mapTo(f2, QPoint(frame->width() / 2, frame->height() - 1));
            QCOMPARE(shot.pixel(bottom), frame->palette().color(QPalette::Mid).rgb());
        }

        const QList<int> changeTo = {3, 4, 7, 9, 11, 13, 15, 17};
        const QList<int> keep = {2, 5, 6, 8, 10, 12, 14, 16};
        for (int n = 1; n <= 17; ++n) {
            QCOMPARE(option(n)->text(), n == 1                 ? QStringLiteral("Use file&name")
                                        : changeTo.contains(n) ? QStringLiteral("Change to:")
                                                               : QStringLiteral("Do not change"));
            QCOMPARE(option(n)->isChecked(), keep.contains(n));
        }

        auto* bar = in2<QProgressBar>("ProgressBar1");
        QCOMPARE(bar->minimum(), 0);
        QCOMPARE(bar->maximum(), 100);
        QCOMPARE(bar->value(), 0);
        QCOMPARE(in2<QPushButton>("PushButton3")->text(), QStringLiteral("< &Back"));
        QCOMPARE(in2<QPushButton>("PushButton4")->text(), QStringLiteral("&Start Changing"));
        QCOMPARE(in2<QPushButton>("PushButton4")->font().pointSizeF(), 11.25);
        QCOMPARE(in2<QPushButton>("PushButton4")->geometry(), QRect(311, 322, 297 + grown, 27));
        auto* removeOther = in2<QCheckBox>("CheckRemoveOther");
        QCOMPARE(removeOther->text(), QStringLiteral("&Remove all other metadata"));
        QVERIFY(!removeOther->isChecked());
        // A row of its own: below the lowest frame, above the progress bar.
        QCOMPARE(removeOther->geometry().top(), 264);
        QVERIFY(removeOther->geometry().bottom() < bar->geometry().top());
        QVERIFY(text(1)->font().bold());
        QCOMPARE(text(1)->font().pointSizeF(), 9.0);

        const QColor face = QApplication::palette().color(QPalette::Button);
        QCOMPARE(f2->palette().color(QPalette::Window), face);
        QCOMPARE(in2<QGroupBox>("Frame9")->palette().color(QPalette::Window), face);
        QCOMPARE(option(17)->palette().color(QPalette::Window), face);
        QCOMPARE(text(1)->palette().color(QPalette::Base),
                 QApplication::palette(text(1)).color(QPalette::Base));

        QCOMPARE(QApplication::focusWidget(), text(1));
        QCOMPARE(tabOrder(), QStringList({"Text1",       "Text2",
                                          "Text3",       "Text4",
                                          "Option1",     "Option2",
                                          "Option3",     "Option4",
                                          "Option5",     "Option6",
                                          "Option7",     "Option8",
                                          "Option9",     "Option17",
                                          "Option16",    "Text8",
                                          "Option15",    "Option14",
                                          "Text7",       "Option13",
                                          "Option12",    "Text6",
                                          "Option11",    "Option10",
                                          "Text5",       "CheckRemoveOther",
                                          "PushButton3", "PushButton4"}));
        // ExifTool's form, the longest, shows whole: its start stays in view.
        text(8)->setText(QStringLiteral("2024:05:01 14:30:00+02:00"));
        QCOMPARE(text(8)->cursorPositionAt(QPoint(4, 9)), 0);
    }

    void typingSelectsChangeToAndErasingKeepsIt() {
        openFieldsWindow();
        QTest::keyClicks(text(2), "S");
        QVERIFY(option(4)->isChecked());
        QTest::keyClick(text(2), Qt::Key_Backspace);
        QVERIFY(option(4)->isChecked());
        QVERIFY(!option(5)->isChecked());

        option(1)->click();  // "Use filename"
        QTest::keyClicks(text(1), "T");
        QVERIFY(option(3)->isChecked());
        QVERIFY(!option(1)->isChecked());

        // "Do not change" and "Use filename" chosen by hand keep the text, which the run then
        // ignores; erasing it all selects nothing.
        QTest::keyClicks(text(8), "D:2020");
        option(16)->click();
        option(1)->click();
        QCOMPARE(text(8)->text(), QStringLiteral("D:2020"));
        QCOMPARE(text(1)->text(), QStringLiteral("T"));
        QCOMPARE(form->fieldsWindow()->choices().infoFields("/docs/Report.pdf"),
                 QList<InfoField>({{"Title", "Report"}, {"Subject", ""}}));
        text(8)->selectAll();
        QTest::keyClick(text(8), Qt::Key_Backspace);
        QVERIFY(option(16)->isChecked());
        QVERIFY(dialogs->shown().isEmpty());
    }

    // The choices are taken at Start: typing during a run of a few hundred files reaches no
    // file, and the choices in use stay in view, locked, until the run has ended.
    void choicesAreTakenAtStart() {
        QTemporaryDir docs;
        const QStringList paths = manyFiles(docs, 300);
        openWithTheRealToolkit(paths);
        QTest::keyClicks(text(2), "Before");
        int tries = 0;
        bool locked = true;
        QTimer typist;
        connect(&typist, &QTimer::timeout, this, [&] {
            QTest::keyClicks(text(2), " typed");
            QTest::keyClicks(QApplication::focusWidget(), " typed");  // wherever the focus is
            QTest::mouseClick(option(5), Qt::LeftButton);
            QTest::mouseClick(in2<QCheckBox>("CheckRemoveOther"), Qt::LeftButton);
            back();
            locked = locked && form->fieldsWindow()->running() && !text(2)->isEnabled() &&
                     in2<QPushButton>("PushButton4")->text() == QStringLiteral("&Stop") &&
                     text(2)->cursor().shape() == Qt::WaitCursor;
            ++tries;
        });
        typist.start(20);
        start();
        typist.stop();
        QVERIFY(locked && tries > 3);
        for (const QString& path : paths) {
            const auto info = TestPdf::readInfo(path);
            QVERIFY2(info.value("Subject") == "Before" && !info.contains("Hidden"),
                     qPrintable(path));
        }
        QCOMPARE(dialogs->shown().last().text, QStringLiteral("Done.\r\n300 files changed."));
        QCOMPARE(text(2)->text(), QStringLiteral("Before"));
        QVERIFY(option(4)->isChecked() && !in2<QCheckBox>("CheckRemoveOther")->isChecked());
        QCOMPARE(in2<QPushButton>("PushButton4")->text(), QStringLiteral("&Start Changing"));
        QVERIFY(text(2)->isEnabled() && text(2)->cursor().shape() == Qt::IBeamCursor);
    }

    // Stop, and closing the window, begin no further file; the files in work end whole and the
    // closing box names those not begun. Every file is changed or untouched.
    void stoppedRunsLeaveEveryFileWholeAndNamed() {
        QTemporaryDir docs;
        const QStringList paths = manyFiles(docs, 40);
        QMap<QString, QByteArray> before;
        for (const QString& path : paths) {
            before[path] = TestPdf::readBytes(path);
        }
        openWithTheRealToolkit(paths, "sleep 0.05");
        QTest::keyClicks(text(1), "New");
        for (const bool byClosing : {false, true}) {
            QTimer stopper;
            connect(&stopper, &QTimer::timeout, this, [&] {
                if (in2<QProgressBar>("ProgressBar1")->value() >= 10) {
                    stopper.stop();
                    if (byClosing) {
                        form->fieldsWindow()->close();
                    } else {
                        start();
                    }
                    QVERIFY(form->fieldsWindow()->isVisible());  // until the run has ended
                }
            });
            stopper.start(5);
            start();
            const Dialogs::Shown closing = dialogs->shown().last();
            QStringList notBegun = closing.details.section("Not begun: the run was stopped:\n", 1)
                                       .split('\n', Qt::SkipEmptyParts);
            for (QString& path : notBegun) {
                path = path.trimmed();
            }
            QVERIFY2(notBegun.size() > 10 && closing.text.startsWith("Stopped.\r\n"),
                     qPrintable(closing.text));
            for (const QString& path : paths) {
                const bool untouched = TestPdf::readBytes(path) == before[path];
                QVERIFY(untouched || TestPdf::readInfo(path).value("Title") == "New");
                QCOMPARE(notBegun.contains(path), untouched);
                before[path] = TestPdf::readBytes(path);
            }
            QCOMPARE(form->fieldsWindow()->isVisible(), !byClosing);
        }
    }

    // A settings file that remembers "Remove all other metadata" ticked: it is not restored,
    // the file's own keys stay, and the key goes at the next save.
    void removeOtherMetadataIsNeverCarriedOver() {
        QSettings(QSettings::IniFormat, QSettings::UserScope, "Ravelock", "Ravelock")
            .setValue("Quillset/RemoveOtherMetadata", "1");
        QTemporaryDir docs;
        const QString path = docs.filePath("a.pdf");
        QVERIFY(TestPdf::write(path, {.info = {{"Title", "Old"}, {"Company", "Acme"}}}));
        openWithTheRealToolkit({path});
        QVERIFY(!in2<QCheckBox>("CheckRemoveOther")->isChecked());
        QTest::keyClicks(text(1), "New");
        start();
        QCOMPARE(TestPdf::readInfo(path),
                 (QMap<QString, QString>{{"Title", "New"}, {"Company", "Acme"}}));
        SaveSetting("Jobs", "2");
        QCOMPARE(GetSetting("RemoveOtherMetadata", "gone"), QStringLiteral("gone"));
    }

    // A date is read when "Start Changing" is pressed: below its box the PDF date it gives,
    // and a text that is no date stops the run before any file is touched.
    void datesAreReadBeforeAnyFileIsTouched() {
        QTemporaryDir docs;
        const QString path = docs.filePath("a.pdf");
        QVERIFY(TestPdf::write(path, {.info = {{"Title", "Old"}}}));
        const QByteArray before = TestPdf::readBytes(path);
        openWithTheRealToolkit({path});
        QTest::keyClicks(text(7), "2024:05:01 14:30:00+02:00");
        QCOMPARE(in2<QLabel>("Label7")->text(), QStringLiteral("D:20240501143000+02'00'"));
        QTest::keyClicks(text(8), "31/31/2024");
        QCOMPARE(in2<QLabel>("Label8")->text(), QStringLiteral("not a date"));
        QTest::keyClicks(text(1), "New");

        QTest::mouseClick(in2<QPushButton>("PushButton4"), Qt::LeftButton);
        auto shown = dialogs->shown();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].text.startsWith("Modified Date: \"31/31/2024\" cannot be read"),
                 qPrintable(shown[0].text));
        QVERIFY(shown[0].text.contains(u"2024-05-01\u00A014:30"));  // never broken there
        QCOMPARE(TestPdf::readBytes(path), before);

        text(8)->setText("now");
        QTest::mouseClick(in2<QPushButton>("PushButton4"), Qt::LeftButton);
        shown = dialogs->shown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, QStringLiteral("Done.\r\n1 file changed."));
        const auto info = TestPdf::readInfo(path);
        QCOMPARE(info.value("Title"), QStringLiteral("New"));
        QCOMPARE(info.value("CreationDate"), QStringLiteral("D:20240501143000+02'00'"));
        QVERIFY2(QRegularExpression("^D:20\\d{12}[+-]\\d\\d'\\d\\d'$")
                     .match(info.value("ModDate"))
                     .hasMatch(),
                 qPrintable(info.value("ModDate")));
    }

    void aRunThatChangesNoFieldIsAskedFor() {
        QTemporaryDir docs;
        const QString path = docs.filePath("a.pdf");
        QVERIFY(TestPdf::write(path, {.info = {{"Title", "Old"}}}));
        const QByteArray before = TestPdf::readBytes(path);
        openWithTheRealToolkit({path});
        const QString question = QStringLiteral(
            "No field is set to change. Rewrite the files anyway?\r\n\r\nEvery field keeps "
            "its value; only old copies of the fields, left hidden in a file by its earlier "
            "saves, are wiped.");
        dialogs->answer(QMessageBox::No);
        QTest::mouseClick(in2<QPushButton>("PushButton4"), Qt::LeftButton);
        auto shown = dialogs->shown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, question);
        QCOMPARE(shown[0].buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(shown[0].defaultButton, QMessageBox::No);
        QCOMPARE(TestPdf::readBytes(path), before);

        dialogs->answer(QMessageBox::Yes);
        QTest::mouseClick(in2<QPushButton>("PushButton4"), Qt::LeftButton);
        shown = dialogs->shown();
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[1].text, QStringLiteral("Done.\r\n1 file changed."));
        QVERIFY(TestPdf::readBytes(path) != before);
        QCOMPARE(TestPdf::readInfo(path).value("Title"), QStringLiteral("Old"));
    }

    void handCursorWhenItsFileIsThere() {
        QImage image(32, 32, QImage::Format_ARGB32);
        image.fill(Qt::black);
        QVERIFY(image.save(QDir(program->programFolder()).filePath("HAND-M.CUR"), "PNG"));
        openFieldsWindow();
        QVERIFY(form->fieldsWindow()->handCursor());
        QCOMPARE(form->fieldsWindow()->cursor().shape(), Qt::ArrowCursor);
    }

    void unreadableCursorFileCountsAsAbsent() {
        QFile cursor(QDir(program->programFolder()).filePath("HAND-M.CUR"));
        QVERIFY(cursor.open(QIODevice::WriteOnly));
        cursor.write("not a cursor");
        cursor.close();
        openFieldsWindow();
        QVERIFY(!form->fieldsWindow()->handCursor());
        QVERIFY(dialogs->shown().isEmpty());
    }

    void closingTheFieldsWindowEndsTheProgram() {
        openFieldsWindow();
        bool ended = false;
        QTimer::singleShot(0, form->fieldsWindow(), [&] { form->fieldsWindow()->close(); });
        QTimer::singleShot(5000, [&] {
            if (!ended) {
                QCoreApplication::exit(1);
            }
        });
        const int status = QCoreApplication::exec();
        ended = true;
        QCOMPARE(status, 0);
        QVERIFY(dialogs->shown().isEmpty());
    }
};

QTEST_MAIN(TestForm2)
#include "TestForm2.moc"
