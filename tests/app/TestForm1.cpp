// SPDX-License-Identifier: GPL-3.0-or-later
#include "Form1.h"
#include "Settings.h"
#include "StartedProgram.h"
#include "TestPdf.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <QTreeWidget>

#include <unistd.h>

#include <memory>

class TestForm1 : public QObject {
    Q_OBJECT

    std::unique_ptr<StartedProgram> program;
    Form1* form = nullptr;
    ScriptedDialogs* dialogs = nullptr;

    QTreeWidget* list(const char* name) { return form->findChild<QTreeWidget*>(name); }
    QPushButton* button(const char* name) { return form->findChild<QPushButton*>(name); }

    QStringList rows(const char* name = "ListView1") {
        QStringList texts;
        QTreeWidget* view = list(name);
        for (int i = 0; i < view->topLevelItemCount(); ++i) {
            texts << view->topLevelItem(i)->text(0);
        }
        return texts;
    }

    void selectRow(int row) { list("ListView1")->topLevelItem(row)->setSelected(true); }

    void doubleClickList() {
        QWidget* viewport = list("ListView1")->viewport();
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, QPoint(5, viewport->height() - 5));
    }

private slots:
    void init() {
        program = std::make_unique<StartedProgram>();
        form = &program->form();
        dialogs = &program->dialogs();
    }

    void cleanup() { program.reset(); }

    // quillset FILE FOLDER: the file as given, the folder's files below it, nothing else.
    void openWithListsTheGivenFiles() {
        QTemporaryDir dir;
        for (const char* name : {"given.pdf", "folder/b.pdf", "folder/sub/a.txt", "other.pdf"}) {
            QDir().mkpath(QFileInfo(dir.filePath(name)).path());
            QFile(dir.filePath(name)).open(QIODevice::WriteOnly);
        }
        form->openWith({dir.filePath("given.pdf"), dir.filePath("folder")});
        QCOMPARE(rows(), QStringList({dir.filePath("given.pdf"), dir.filePath("folder/b.pdf"),
                                      dir.filePath("folder/sub/a.txt")}));
    }

    void startsAsDesigned() {
        QVERIFY(dialogs->shown().isEmpty());
        QCOMPARE(form->windowTitle(), QStringLiteral("Quillset"));
        QCOMPARE(form->windowIcon().availableSizes(),
                 QList<QSize>({{32, 32}, {48, 48}, {128, 128}, {256, 256}}));
        QCOMPARE(form->size(), QSize(536, 453));
        QCOMPARE(form->minimumSize(), QSize(536, 453));
        QVERIFY(form->windowFlags() & Qt::WindowMaximizeButtonHint);
        QCOMPARE(list("ListView1")->headerItem()->text(0), QStringLiteral("PDF File(s)"));
        // The one column fills the list: no empty band beside its header.
        QCOMPARE(list("ListView1")->columnWidth(0), list("ListView1")->viewport()->width());
        QVERIFY(list("ListView2")->columnWidth(0) >= list("ListView2")->contentsRect().width());
        QCOMPARE(
            list("ListView2")->headerItem()->text(0),
            QStringLiteral("Click on file above - This is how your file appears to this software"));
        QCOMPARE(list("ListView1")->geometry(), QRect(8, 42, 520, 121));
        QCOMPARE(button("PushButton2")->text(), QStringLiteral("&Next"));
        QCOMPARE(button("PushButton2")->font().pointSizeF(), 11.25);
        QVERIFY(form->font().bold());
        QVERIFY(!form->findChild<QCheckBox*>("Check1")->isChecked());
        QCOMPARE(form->findChild<QGroupBox*>("Frame1")->title(), QStringLiteral("Option"));
        QCOMPARE(rows().size(), 0);
        QCOMPARE(QApplication::focusWidget(), list("ListView1"));
    }

    // Enlarged, the two lists take the room, half each, nothing overlaps, and a long preview
    // row wraps within the list instead of running past its edge.
    void enlargedWindowGivesTheListsTheRoom() {
        form->resize(900, 800);
        QCOMPARE(list("ListView1")->height(), 121 + (800 - 453) / 2);
        QCOMPARE(list("ListView1")->height() + list("ListView2")->height(), 2 * 121 + 800 - 453);
        QCOMPARE(list("ListView2")->width(), 900 - 16);
        QCOMPARE(button("PushButton2")->geometry().bottom(), 800 - 9);
        const QList<QWidget*> column = {button("PushButton3"),
                                        list("ListView1"),
                                        button("PushButton1"),
                                        button("PushButton9"),
                                        form->findChild<QGroupBox*>("Frame1"),
                                        list("ListView2"),
                                        button("PushButton2")};
        for (qsizetype i = 1; i < column.size(); ++i) {
            QVERIFY(column[i - 1]->geometry().bottom() < column[i]->geometry().top());
        }
        QCOMPARE(button("PushButton10")->geometry().right(), 900 - 9);
        auto* row = new QTreeWidgetItem(list("ListView2"), {QStringList(80, "word").join(' ')});
        const QRect shown = list("ListView2")->visualItemRect(row);
        QVERIFY(shown.height() >= 3 * list("ListView2")->fontMetrics().height());
        QVERIFY(shown.right() < list("ListView2")->viewport()->width());
    }

    void addOneAndSeveralFilesInDialogOrder() {
        program->addFiles({"/docs/Report one.pdf"});
        QCOMPARE(rows(), QStringList({"/docs/Report one.pdf"}));
        program->addFiles({"/a/c.pdf", "/a/b.pdf", "/gone/x.pdf"});
        QCOMPARE(rows(),
                 QStringList({"/docs/Report one.pdf", "/a/c.pdf", "/a/b.pdf", "/gone/x.pdf"}));

        const auto shown = dialogs->shown();
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[0].kind, Dialogs::Kind::OpenFiles);
        QCOMPARE(shown[0].title,
                 QStringLiteral("Add File(s) - Use Ctrl & Shift to select multiple files"));
        QCOMPARE(shown[0].text, QStringLiteral("PDF Files (*.pdf)"));
    }

    void cancelAndDuplicates() {
        program->addFiles({});
        QVERIFY(rows().isEmpty());
        program->addFiles({"/a/x.pdf"});
        program->addFiles({"/a/x.pdf"});
        QCOMPARE(rows(), QStringList({"/a/x.pdf", "/a/x.pdf"}));
        QCOMPARE(dialogs->shown().size(), 3);  // the dialogs, and nothing else
    }

    void doubleClickRemovesSelectedAndEmptiesPreview() {
        program->addFiles({"/a/1.pdf", "/a/2.pdf"});
        auto* preview = new QTreeWidgetItem(list("ListView2"), {"Title: x"});
        Q_UNUSED(preview);

        doubleClickList();  // on empty space, nothing selected
        QCOMPARE(rows().size(), 2);
        QCOMPARE(list("ListView2")->topLevelItemCount(), 0);

        new QTreeWidgetItem(list("ListView2"), {"Title: x"});
        selectRow(0);
        doubleClickList();
        QCOMPARE(rows(), QStringList({"/a/2.pdf"}));
        QCOMPARE(list("ListView2")->topLevelItemCount(), 0);
        QVERIFY(dialogs->shown().size() == 1);
    }

    void deleteKeyRemovesSelectedOnly() {
        program->addFiles({"/a/1.pdf", "/a/2.pdf", "/a/3.pdf", "/a/4.pdf"});
        new QTreeWidgetItem(list("ListView2"), {"Title: x"});
        list("ListView1")->setFocus();
        QTest::keyClick(list("ListView1"), Qt::Key_Delete);  // nothing selected
        QCOMPARE(rows().size(), 4);

        // The row that takes the removed one's place is taken: Delete again goes on.
        selectRow(1);
        QTest::keyClick(list("ListView1"), Qt::Key_Delete, Qt::ShiftModifier);
        QCOMPARE(rows(), QStringList({"/a/1.pdf", "/a/3.pdf", "/a/4.pdf"}));
        QTest::keyClick(list("ListView1"), Qt::Key_Backspace);
        QCOMPARE(rows().size(), 3);
        QCOMPARE(list("ListView2")->topLevelItemCount(), 1);  // "/a/3.pdf" is gone
        QTest::keyClick(list("ListView1"), Qt::Key_Delete);
        QCOMPARE(rows(), QStringList({"/a/1.pdf", "/a/4.pdf"}));
        QVERIFY(list("ListView1")->topLevelItem(1)->isSelected());

        // Several rows taken with Ctrl go at once; each row's tooltip holds its whole path.
        program->addFiles({"/a/5.pdf"});
        QCOMPARE(list("ListView1")->topLevelItem(2)->toolTip(0), QStringLiteral("/a/5.pdf"));
        list("ListView1")->clearSelection();
        selectRow(0);
        const QRect last = list("ListView1")->visualItemRect(list("ListView1")->topLevelItem(2));
        QTest::mouseClick(list("ListView1")->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          last.center());
        QTest::keyClick(list("ListView1"), Qt::Key_Delete);
        QCOMPARE(rows(), QStringList({"/a/4.pdf"}));
    }

    // Without a mouse: Enter reads the row with the focus, Ctrl+F1 shows a row's whole text as
    // pointing does, F1 is "Help", Alt with a letter ticks its option, Ctrl+A and Delete empty.
    void keysDoWhatTheMouseDoes() {
        program->addFiles({"/a/1.pdf", "/a/2.pdf"});
        dialogs->shown();
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form));
        QTreeWidget *files = list("ListView1"), *preview = list("ListView2");
        files->setCurrentItem(files->topLevelItem(1), 0, QItemSelectionModel::NoUpdate);
        QTest::keyClick(files, Qt::Key_Return);
        QCOMPARE(preview->topLevelItemCount(), 1);
        preview->setCurrentItem(preview->topLevelItem(0));
        preview->currentItem()->setToolTip(0, "whole");
        for (QTreeWidget* view : {files, preview}) {
            QTest::keyClick(view, Qt::Key_F1, Qt::ControlModifier);
            QTRY_COMPARE(QToolTip::text(), view == files ? "/a/2.pdf" : "whole");
        }
        QTest::keyClick(form, Qt::Key_F1);
        QCOMPARE(dialogs->shown().value(0).text.left(12), QStringLiteral("This program"));
        QTest::keyClick(form, Qt::Key_P, Qt::AltModifier);
        QTRY_VERIFY(form->passwordPrompted());  // a mnemonic clicks once shown pressed
        QTest::keyClick(files, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(files, Qt::Key_Delete);
        QVERIFY(rows().isEmpty());
    }

    void clearListOnEmptyAndFullList() {
        QTest::mouseClick(button("PushButton9"), Qt::LeftButton);
        QVERIFY(rows().isEmpty());
        program->addFiles({"/a/1.pdf", "/a/2.pdf"});
        new QTreeWidgetItem(list("ListView2"), {"Title: x"});
        QTest::mouseClick(button("PushButton9"), Qt::LeftButton);
        QVERIFY(rows().isEmpty());
        QCOMPARE(list("ListView2")->topLevelItemCount(), 0);
        QCOMPARE(dialogs->shown().size(), 1);
    }

    void choicesSurviveRestart() {
        auto* check = form->findChild<QCheckBox*>("Check1");
        check->click();
        SaveSetting("ShowAgain", "1");
        Form1 second;
        second.Form_Load();
        QVERIFY(second.passwordPrompted());
        QCOMPARE(ShowAgainValue(), 1.0);
        check->click();
        Form1 third;
        third.Form_Load();
        QVERIFY(!third.passwordPrompted());
        QVERIFY(dialogs->shown().isEmpty());
    }

    void splashChoiceReadByItsLeadingNumber() {
        const QList<std::pair<const char*, double>> cases = {
            {"", 0},    {"abc", 0},   {"0", 0},    {"1", 1},   {" 2x", 2},
            {"-1", -1}, {"0.5", 0.5}, {".5", 0.5}, {"+3.", 3}, {"x1", 0}};
        for (const auto& [text, value] : cases) {
            QCOMPARE(LeadingNumber(text), value);
        }
        QCOMPARE(ShowAgainValue(), 0.0);  // never stored
    }

    // The window's start completes a rewrite in place that a kill cut off, and says so once.
    void startCompletesARewriteCutOffByAKill() {
        QTemporaryDir dir;
        const QString doc = dir.filePath("linked.pdf");
        const QString other = dir.filePath("other.pdf");
        QVERIFY(TestPdf::write(doc, {.info = {{"Title", "Old"}}}) &&
                ::link(QFile::encodeName(doc), QFile::encodeName(other)) == 0);
        QProcess cli;  // killed at its first write to the document
        cli.setEnvironment(QProcess::systemEnvironment() + QStringList{"LD_PRELOAD=" TOOLKIT_SHIM,
                                                                       "SHIM_KILL_AT=1",
                                                                       "SHIM_KILL_IN=" + doc});
        cli.start(QUILLSET_CLI, {"change", "--title", "New", doc});
        QVERIFY(cli.waitForFinished() && cli.exitStatus() == QProcess::CrashExit);
        program.reset();
        program = std::make_unique<StartedProgram>();
        QCOMPARE(TestPdf::readInfo(other).value("Title"), QStringLiteral("New"));
        const auto shown = program->dialogs().shown();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].text.endsWith(doc + ": a change cut off while the file was rewritten "
                                              "in place was completed."),
                 qPrintable(shown[0].text));
    }
};

QTEST_MAIN(TestForm1)
#include "TestForm1.moc"
