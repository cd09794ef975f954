// SPDX-License-Identifier: GPL-3.0-or-later
#include "Form1.h"
#include "Form2.h"
#include "Settings.h"
#include "StartedProgram.h"
#include "TestPdf.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <memory>
#include <optional>

namespace {

// What a person sees of the splash while it is up.
struct SplashSeen {
    QSize size;
    QRect box;
    QRgb picturePixel = 0;
    QList<QRect> lines;
};

QWidget* splashWindow() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("Splash") && w->isVisible()) {
            return w;
        }
    }
    return nullptr;
}

}  // namespace

// Starting the program: the start-up picture and the skin.
class TestStartUp : public QObject {
    Q_OBJECT

    std::unique_ptr<StartedProgram> program;

    QDir folder() const { return QDir(program->programFolder()); }

    void writeFile(const QString& relative, const QByteArray& bytes) {
        TestPdf::writeBytes(folder().filePath(relative), bytes);
    }

    void savePicture(const QString& name, QSize size, QColor colour) {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(colour);
        folder().mkpath(QStringLiteral("Splash"));
        QVERIFY(picture.save(folder().filePath(QStringLiteral("Splash/") + name)));
    }

    // Starts the program again; `during` runs while the splash pause lasts.
    std::optional<SplashSeen> start(const std::function<void(QWidget*)>& during = {}) {
        std::optional<SplashSeen> seen;
        QTimer::singleShot(0, this, [&] {
            QWidget* splash = splashWindow();
            if (!splash) {
                return;
            }
            seen = SplashSeen{splash->size(),
                              splash->findChild<QCheckBox*>("Check1")->geometry(),
                              splash->grab().toImage().pixel(10, 10),
                              {}};
            for (const char* name : {"Line1", "Line2", "Line3", "Line4"}) {
                seen->lines << splash->findChild<QWidget*>(name)->geometry();
            }
            if (during) {
                during(splash);
            }
        });
        Form1 again;
        again.Form_Load();
        QCoreApplication::processEvents();  // a timer not yet run finds no splash
        if (splashWindow()) {
            qWarning("the splash is still up after start-up");
            return SplashSeen{};
        }
        return seen;
    }

private slots:
    void initTestCase() { qputenv("QUILLSET_DEV_RUN", "1"); }
    void init() { program = std::make_unique<StartedProgram>(); }
    void cleanup() { program.reset(); }

    // The first picture by name, every time.
    void splashSizedFromItsPictureThenHidden() {
        savePicture("b.png", {40, 30}, Qt::red);
        savePicture("A.png", {400, 300}, Qt::blue);  // 6000 x 4500 twips
        const auto seen = start();
        QVERIFY(seen);
        QCOMPARE(seen->size, QSize(400, 320));
        // 4405 twips is 293.67 px; twips are cut to whole pixels, as everywhere.
        QCOMPARE(seen->box, QRect(8, 293, 281, 25));
        QCOMPARE(seen->picturePixel, QColor(Qt::blue).rgb());
        QCOMPARE(
            seen->lines,
            QList<QRect>({{0, 0, 1, 666}, {0, 0, 666, 1}, {399, 0, 1, 666}, {0, 319, 666, 1}}));
        QVERIFY(program->dialogs().shown().isEmpty());
        QCOMPARE(start().value_or(SplashSeen{}).picturePixel, QColor(Qt::blue).rgb());
    }

    void showAgainSetting_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("shown");
        QTest::newRow("1") << "1" << false;
        QTest::newRow("2") << "2" << false;
        QTest::newRow("12 and text") << " 12abc" << false;
        QTest::newRow("0") << "0" << true;
        QTest::newRow("empty") << "" << true;
        QTest::newRow("abc") << "abc" << true;
    }
    void showAgainSetting() {
        QFETCH(QString, stored);
        QFETCH(bool, shown);
        savePicture("picture.png", {40, 30}, Qt::blue);
        SaveSetting("ShowAgain", stored);
        QCOMPARE(start().has_value(), shown);
    }

    void tickingDuringThePauseIsStoredAtOnce() {
        savePicture("picture.png", {40, 30}, Qt::blue);
        QStringList stored;
        const auto seen = start([&](QWidget* splash) {
            auto* box = splash->findChild<QCheckBox*>("Check1");
            QVERIFY(!box->isChecked());
            for (int click = 0; click < 3; ++click) {
                QTest::mouseClick(box, Qt::LeftButton);
                stored << GetSetting("ShowAgain", "none");
            }
        });
        QVERIFY(seen);
        QCOMPARE(stored, QStringList({"1", "0", "1"}));
        QVERIFY(!start());  // switched off for the next start
    }

    void emptyFolderShowsNothingAndNoPictureIsReported() {
        writeFile("Splash/.hidden.png", "");
        QVERIFY(!start());
        QVERIFY(program->dialogs().shown().isEmpty());

        writeFile("Splash/notes.txt", "no picture here");
        QVERIFY(!start());
        const auto shown = program->dialogs().shown();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].text.contains("in Metaquill11/7/2013.Form1.Form_Load at line 110"),
                 qPrintable(shown[0].text));
    }

    void skinGivesTheMainWindowButtonFace() {
        const QColor face = QApplication::palette().color(QPalette::Button);
        QCOMPARE(program->form().palette().color(QPalette::Window), QColor(Qt::white));

        writeFile("x/o.cjs", "QPushButton { color: #102030; }");
        Form1 skinned;
        skinned.Form_Load();
        QVERIFY(program->dialogs().shown().isEmpty());
        QCOMPARE(skinned.palette().color(QPalette::Window), face);
        QCOMPARE(skinned.findChild<QWidget*>("Check1")->palette().color(QPalette::Window), face);
        QCOMPARE(skinned.findChild<QWidget*>("PushButton1")->palette().color(QPalette::ButtonText),
                 QColor(0x10, 0x20, 0x30));

        writeFile("x/o.cjs", "QPushButton { color: ");
        Form1 broken;
        broken.Form_Load();
        const auto shown = program->dialogs().shown();
        QCOMPARE(shown.size(), 1);
        QVERIFY(shown[0].text.contains("in Metaquill11/7/2013.Form1.Form_Load at line 100"));
        QCOMPARE(broken.windowTitle(), QStringLiteral("Quillset"));  // start-up went on
    }

    // Asked to end while the start-up picture is up (a log-out just after start): the
    // program ends then, not after the picture's 4 seconds.
    void endsWhenAskedDuringTheStartUpPicture() {
        QTemporaryDir home;
        QProcess started;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("QUILLSET_DEV_RUN"));
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath("config"));
        started.setProcessEnvironment(environment);
        started.start(QStringLiteral(QUILLSET_PROGRAM_DIR "/quillset"), {});
        QVERIFY(started.waitForStarted());
        // Its handler is in place just before the picture shows.
        const auto catchesTerm = [&] {
            QFile status(QStringLiteral("/proc/%1/status").arg(started.processId()));
            status.open(QIODevice::ReadOnly);
            const QByteArray all = status.readAll();
            const qsizetype at = all.indexOf("SigCgt:");
            const QByteArray mask = all.mid(at + 7, all.indexOf('\n', at) - at - 7).trimmed();
            return at >= 0 && ((mask.toULongLong(nullptr, 16) >> (SIGTERM - 1)) & 1) != 0;
        };
        QVERIFY(QTest::qWaitFor(
            [&] { return started.state() != QProcess::Running || catchesTerm(); }, 60000));
        QTest::qWait(300);
        started.terminate();
        QVERIFY2(started.waitForFinished(3500), "still running after the picture's time");
        QCOMPARE(started.exitStatus(), QProcess::NormalExit);
        QCOMPARE(started.exitCode(), 0);
    }
};

QTEST_MAIN(TestStartUp)
#include "TestStartUp.moc"
