// SPDX-License-Identifier: GPL-3.0-or-later
#include "Form1.h"
#include "Form2.h"
#include "HoverPointer.h"
#include "StartedProgram.h"
#include "WindowLook.h"

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <memory>

// Moving the pointer over the two windows.
class TestPointer : public QObject {
    Q_OBJECT

    std::unique_ptr<StartedProgram> program;
    Form1* form = nullptr;

    template <typename T = QWidget>
    T* in(QWidget* window, const char* name) {
        return window->findChild<T*>(name);
    }

    // The window's pointer after moving over `over` (at its centre, or at `at`).
    MousePointer moveOver(QWidget* window, QWidget* over, QPoint at = {}) {
        QTest::mouseMove(over, at.isNull() ? over->rect().center() : at);
        return PointerState(window);
    }

private slots:
    void init() {
        program = std::make_unique<StartedProgram>();
        QVERIFY(QFile::copy(QStringLiteral(QUILLSET_PROGRAM_DIR "/HAND-M.CUR"),
                            QDir(program->programFolder()).filePath("HAND-M.CUR")));
        form = &program->form();
    }
    void cleanup() { program.reset(); }

    void handCursorIsOursWithItsHotspotAtTheFingertip() {
        const auto hand = LoadCursorFile(QStringLiteral(QUILLSET_PROGRAM_DIR "/HAND-M.CUR"));
        QVERIFY(hand);
        QCOMPARE(hand->pixmap().size(), QSize(32, 32));
        QCOMPARE(hand->hotSpot(), QPoint(5, 0));
        QCOMPARE(hand->pixmap().toImage().pixelColor(5, 0), QColor(Qt::black));
    }

    void handOverButtonsArrowElsewhereInTheMainWindow() {
        program->form().hide();  // the pointer moves over the topmost window
        Form1 main;              // loaded with the hand file there
        main.Form_Load();
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QVERIFY(main.handCursor());

        QCOMPARE(moveOver(&main, in(&main, "PushButton4")), MousePointer::Custom);
        QCOMPARE(main.cursor().hotSpot(), QPoint(5, 0));
        QCOMPARE(moveOver(&main, &main, {2, 2}), MousePointer::Default);
        QCOMPARE(moveOver(&main, in(&main, "PushButton10")), MousePointer::Custom);
        QCOMPARE(moveOver(&main, in(&main, "Frame1"), {3, 30}), MousePointer::Default);
        QCOMPARE(moveOver(&main, in(&main, "Check1")), MousePointer::Default);

        // Controls without a handler leave the pointer as it came in.
        QCOMPARE(moveOver(&main, in(&main, "PushButton1")), MousePointer::Custom);
        QCOMPARE(moveOver(&main, in(&main, "Check1")), MousePointer::Custom);

        auto* list = in<QTreeWidget>(&main, "ListView2");
        QCOMPARE(moveOver(&main, list->viewport()), MousePointer::Default);
        QCOMPARE(moveOver(&main, in(&main, "PushButton2")), MousePointer::Custom);
        QCOMPARE(moveOver(&main, list->header()->viewport()), MousePointer::Default);
    }

    void hourglassOutlastsEveryMove() {
        form->setCursor(Qt::WaitCursor);  // as the busy operations set it
        for (const char* name : {"PushButton1", "ListView1", "Frame1", "PushButton3"}) {
            QCOMPARE(moveOver(form, in(form, name)), MousePointer::Hourglass);
        }
        QCOMPARE(moveOver(form, form, {2, 2}), MousePointer::Hourglass);
        form->unsetCursor();
        QCOMPARE(moveOver(form, in(form, "PushButton1")), MousePointer::Custom);
        // No hand file for this window: the platform's pointing hand stands in.
        QCOMPARE(form->cursor().shape(), Qt::PointingHandCursor);
    }

    void fieldsWindowHandOverItsTwoButtons() {
        program->addFiles({"/docs/a.pdf"});
        QTest::mouseClick(in(form, "PushButton2"), Qt::LeftButton);
        Form2* fields = form->fieldsWindow();
        QVERIFY(QTest::qWaitForWindowExposed(fields));

        QCOMPARE(moveOver(fields, in(fields, "PushButton4")), MousePointer::Custom);
        QCOMPARE(moveOver(fields, in(fields, "Text5")), MousePointer::Custom);
        QCOMPARE(moveOver(fields, in(fields, "Option3")), MousePointer::Custom);
        QCOMPARE(moveOver(fields, in(fields, "Frame5"), {2, 40}), MousePointer::Default);
        QCOMPARE(moveOver(fields, in(fields, "PushButton3")), MousePointer::Custom);
        QCOMPARE(moveOver(fields, in(fields, "ProgressBar1")), MousePointer::Custom);
        QCOMPARE(moveOver(fields, in(fields, "Frame9"), {2, 100}), MousePointer::Default);
        QCOMPARE(moveOver(fields, fields, {2, 2}), MousePointer::Default);
    }
};

QTEST_MAIN(TestPointer)
#include "TestPointer.moc"
