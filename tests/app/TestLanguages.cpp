// SPDX-License-Identifier: GPL-3.0-or-later
#include "DesignFrame.h"
#include "Form2.h"
#include "ReadableWindow.h"
#include "StartedProgram.h"
#include "Translation.h"

#include <QAccessible>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QTest>

class TestLanguages : public QObject {
    Q_OBJECT

    // Captions whose text is cut: wider than the room the style draws them in, or placed
    // beyond their parent.
    static QStringList cut(QWidget* window) {
        QStringList found;
        for (QWidget* w : window->findChildren<QWidget*>()) {
            QString text;
            int room = 0;
            if (auto* button = qobject_cast<QAbstractButton*>(w)) {
                QStyleOptionButton option;
                option.initFrom(button);
                text = button->text();
                room = w->style()
                           ->subElementRect(
                               qobject_cast<QRadioButton*>(w) ? QStyle::SE_RadioButtonContents
                               : qobject_cast<QCheckBox*>(w)  ? QStyle::SE_CheckBoxContents
                                                              : QStyle::SE_PushButtonContents,
                               &option, w)
                           .width();
            } else if (auto* label = qobject_cast<QLabel*>(w)) {
                text = label->text();
                room = label->contentsRect().width();
            } else if (auto* frame = qobject_cast<QGroupBox*>(w)) {
                text = frame->title();
                room = frame->width() - 12;  // the caption's inset and padding
                // An accent above a capital must not rise out of the frame's top.
                const QFontMetrics metrics = frame->fontMetrics();
                if (qobject_cast<DesignFrame*>(w) &&
                    metrics.ascent() + DesignFrame::CaptionOvershoot(metrics, text) +
                            metrics.tightBoundingRect(PlainCaption(text)).top() <
                        0) {
                    found << w->objectName() + QStringLiteral("=(top) ") + text;
                }
            }
            text = PlainCaption(text);
            if (!text.isEmpty() && (w->fontMetrics().horizontalAdvance(text) > room ||
                                    !w->parentWidget()->rect().contains(w->geometry()))) {
                found << w->objectName() + QLatin1Char('=') + text;
            }
        }
        return found;
    }

    // Controls and frames a screen reader reaches without a name, or with the name of another
    // of their kind (eight "Change to:" options, four frames in a frame), walking the accessible
    // tree. A text box is named as its frame.
    static QStringList unnamed(QWidget* window) {
        QHash<QObject*, QString> named;
        QList<QAccessibleInterface*> open{QAccessible::queryAccessibleInterface(window)};
        while (!open.isEmpty()) {
            QAccessibleInterface* node = open.takeLast();
            if (!node->text(QAccessible::Name).trimmed().isEmpty()) {
                named[node->object()] = node->text(QAccessible::Name);
            }
            for (int i = 0; i < node->childCount(); ++i) {
                open << node->child(i);
            }
        }
        QStringList found;
        QHash<QString, QString> told;
        for (QWidget* w : window->findChildren<QWidget*>()) {
            const bool control = w->focusPolicy() & Qt::TabFocus || qobject_cast<QLabel*>(w) ||
                                 qobject_cast<QGroupBox*>(w) || w->inherits("QProgressBar");
            if (control && !w->objectName().isEmpty()) {
                const QString name = named.value(w);
                const QString kindAndName = w->metaObject()->className() + name;
                if (name.isEmpty() || told.contains(kindAndName)) {
                    found << w->objectName() + QLatin1Char('=') + name;
                }
                told.insert(kindAndName, w->objectName());
            }
        }
        return found;
    }

    // Mnemonics that two controls share, and own captions with none: a push button's, a check
    // box's, a field frame's (its Alt key takes the frame's option).
    static QStringList mnemonicFaults(QWidget* window) {
        QStringList found;
        QHash<QKeySequence, QString> taken;
        for (QWidget* w : window->findChildren<QWidget*>()) {
            auto* button = qobject_cast<QAbstractButton*>(w);
            auto* frame = qobject_cast<QGroupBox*>(w);
            const QString caption = button ? button->text() : frame ? frame->title() : QString();
            const QKeySequence key = QKeySequence::mnemonic(caption);
            const bool own =
                qobject_cast<QPushButton*>(w) || qobject_cast<QCheckBox*>(w) ||
                (frame && frame->findChild<QLineEdit*>({}, Qt::FindDirectChildrenOnly));
            if (key.isEmpty() ? own : taken.contains(key)) {
                found << taken.value(key) + '/' + w->objectName() + '=' + caption;
            }
            taken.insert(key, w->objectName());
        }
        return found;
    }

private slots:
    void readableInEachLanguage_data() {
        QTest::addColumn<QByteArray>("language");   // LANGUAGE
        QTest::addColumn<QByteArray>("messages");   // LC_MESSAGES
        QTest::addColumn<bool>("broken");           // the .qm files cut short
        QTest::addColumn<QStringList>("captions");  // Next, Start Changing, Creation Date
        QTest::newRow("German") << QByteArray() << QByteArray("de_DE.UTF-8") << false
                                << QStringList{"Weiter", "Ändern beginnen", "Erstellungsdatum"};
        QTest::newRow("Chinese") << QByteArray("zh_CN:en") << QByteArray("en_US.UTF-8") << false
                                 << QStringList{"下一步(N)", "开始更改(S)", "创建日期(D)"};
        QTest::newRow("first with a translation")
            << QByteArray("zz:ja:fr") << QByteArray() << false
            << QStringList{"Suivant", "Lancer la modification", "Date de création"};
        QTest::newRow("Spanish") << QByteArray("es") << QByteArray() << false
                                 << QStringList{"Siguiente", "Empezar a cambiar",
                                                "Fecha de creación"};
        QTest::newRow("Brazilian")
            << QByteArray("pt_BR") << QByteArray() << false
            << QStringList{"Avançar", "Iniciar alteração", "Data de criação"};
        QTest::newRow("no translation") << QByteArray("ja_JP") << QByteArray("ja_JP.UTF-8") << false
                                        << QStringList{"Next", "Start Changing", "Creation Date"};
        QTest::newRow("broken translation")
            << QByteArray() << QByteArray("de_DE.UTF-8") << true
            << QStringList{"Next", "Start Changing", "Creation Date"};
    }

    void readableInEachLanguage() {
        QFETCH(QByteArray, language);
        QFETCH(QByteArray, messages);
        QFETCH(bool, broken);
        QFETCH(QStringList, captions);
        QTemporaryDir copies;
        QString folder = QStringLiteral(QUILLSET_PROGRAM_DIR "/translations");
        if (broken) {
            QFile whole(folder + "/quillset_de.qm");
            QFile cutShort(copies.filePath("quillset_de.qm"));
            QVERIFY(whole.open(QIODevice::ReadOnly) && cutShort.open(QIODevice::WriteOnly));
            cutShort.write(whole.read(whole.size() / 2));
            folder = copies.path();
        }
        qputenv("LANGUAGE", language);
        qputenv("LC_MESSAGES", messages);
        qunsetenv("LC_ALL");
        qunsetenv("LANG");
        Translation::install(Translation::userLanguages(), folder);
        {
            StartedProgram program;
            program.addFiles({QStringLiteral("/nowhere/a.pdf")});
            QTest::mouseClick(program.find<QPushButton>("PushButton2"), Qt::LeftButton);
            Form2* fields = program.form().fieldsWindow();
            QVERIFY(fields && QTest::qWaitForWindowExposed(fields));
            QCOMPARE(
                QStringList({PlainCaption(program.find<QPushButton>("PushButton2")->text()),
                             PlainCaption(fields->findChild<QPushButton*>("PushButton4")->text()),
                             PlainCaption(fields->findChild<QGroupBox*>("Frame7")->title())}),
                captions);
            // The keyboard's focus ringed, control after control.
            QWidget* ring = fields->findChild<QWidget*>("FocusRing");
            fields->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(fields));
            for (const char* name : {"Text3", "Option14", "CheckRemoveOther", "PushButton4"}) {
                QWidget* control = fields->findChild<QWidget*>(name);
                control->setFocus(Qt::TabFocusReason);
                QTRY_VERIFY2(ring->isVisible() && ring->parentWidget() == control->parentWidget() &&
                                 ring->geometry().contains(control->geometry()),
                             name);
            }
            for (QWidget* window :
                 {static_cast<QWidget*>(&program.form()), static_cast<QWidget*>(fields)}) {
                QCOMPARE(cut(window).join("|"), QString());
                QCOMPARE(unnamed(window).join("|"), QString());
                QCOMPARE(mnemonicFaults(window).join("|"), QString());
            }
        }
        Translation::remove();
    }
};

QTEST_MAIN(TestLanguages)
#include "TestLanguages.moc"
