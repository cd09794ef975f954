// SPDX-License-Identifier: GPL-3.0-or-later
#include "ErrorReport.h"
#include "Form1.h"
#include "Form2.h"
#include "Settings.h"
#include "StartedProgram.h"
#include "TestPdf.h"
#include "ToolkitContract.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>

#include <csignal>
#include <functional>
#include <memory>

using Provoke = std::function<void()>;
Q_DECLARE_METATYPE(Provoke)

// Every step that a person or the machine can make fail, failed once: the one report names
// the handler and that step's own number, and the handler goes on.
class TestHandlerSteps : public QObject {
    Q_OBJECT

    std::unique_ptr<StartedProgram> program;
    std::unique_ptr<QTemporaryDir> docs;

    // The program started again, as a person starts it.
    void startAgain() {
        Form1 again;
        again.Form_Load();
        QCOMPARE(again.windowTitle(), QStringLiteral("Quillset"));  // start-up went on
        QVERIFY(!again.findChild<QCheckBox*>("Check1")->isChecked());
    }

    // A listed PDF, and the fields window shown for it.
    QString listAndNext() {
        const QString path = docs->filePath(QStringLiteral("a.pdf"));
        if (!TestPdf::write(path, {})) {
            qWarning("cannot write %s", qPrintable(path));
        }
        program->addFiles({path});
        QTest::mouseClick(program->find<QPushButton>("PushButton2"), Qt::LeftButton);
        return path;
    }

    void startChanging(const QString& title) {
        Form2* fields = program->form().fieldsWindow();
        fields->findChild<QLineEdit*>("Text1")->setText(title);
        QTest::mouseClick(fields->findChild<QPushButton*>("PushButton4"), Qt::LeftButton);
    }

    // No file may grow past `bytes` while `body` runs; a write beyond fails as on a full disk.
    static void withFileSizeLimit(rlim_t bytes, const std::function<void()>& body) {
        rlimit before{};
        ::getrlimit(RLIMIT_FSIZE, &before);
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = before;
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
        body();
        ::setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, oldHandler);
    }

private slots:
    void init() {
        docs = std::make_unique<QTemporaryDir>();
        program = std::make_unique<StartedProgram>(StartedProgram::Toolkit::Real);
    }

    void cleanup() {
        program.reset();
        docs.reset();
    }

    void failingStepReportsItsOwnNumber_data() {
        QTest::addColumn<Provoke>("provoke");
        QTest::addColumn<QString>("handler");
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("said");  // how the description begins

        QTest::newRow("start-up: cursor file that holds no cursor") << Provoke([this] {
            QFile cursor(QDir(program->programFolder()).filePath("HAND-M.CUR"));
            QVERIFY(cursor.open(QIODevice::WriteOnly));
            cursor.write("not a cursor");
            cursor.close();
            startAgain();
        }) << "Form1.Form_Load" << 106 << "Invalid picture: ";
        QTest::newRow("start-up: stored password option not a number") << Provoke([this] {
            SaveSetting("Check1", "yes");
            startAgain();
        }) << "Form1.Form_Load" << 138 << "Type mismatch";
        QTest::newRow("start-up: stored password option out of range") << Provoke([this] {
            SaveSetting("Check1", "5");
            startAgain();
        }) << "Form1.Form_Load" << 138 << "Invalid property value";

        QTest::newRow("folder scan: the extension cannot be saved") << Provoke([this] {
            // A folder where the settings file goes: no store can be written, root or not.
            const QString store =
                qEnvironmentVariable("XDG_CONFIG_HOME") + "/Ravelock/Ravelock.ini";
            QFile::remove(store);
            QVERIFY(QDir().mkpath(store + "/x"));
            program->dialogs().answer(QStringLiteral("pdf"));
            QTest::mouseClick(program->find<QPushButton>("PushButton4"), Qt::LeftButton);
            QDir(store).removeRecursively();
        }) << "Form1.PushButton4_Click" << 104 << "Cannot save the setting Extension";
        QTest::newRow("change: no temporary folder can be had") << Provoke([this] {
            listAndNext();
            QFile blocker(docs->filePath("file"));
            QVERIFY(blocker.open(QIODevice::WriteOnly));
            // No TEMP, and the private folder's place lies under a plain file.
            const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
            const QByteArray cache = qgetenv("XDG_CACHE_HOME");
            qputenv("TEMP", "");
            qunsetenv("XDG_RUNTIME_DIR");
            qputenv("XDG_CACHE_HOME", QFile::encodeName(docs->filePath("file/cache")));
            startChanging("T");
            qputenv("XDG_RUNTIME_DIR", runtime);
            qputenv("XDG_CACHE_HOME", cache);
        }) << "Form2.PushButton4_Click" << 206 << "";
        QTest::newRow("change: TEMP names no folder") << Provoke([this] {
            listAndNext();
            qputenv("TEMP", QFile::encodeName(docs->filePath("missing")));
            startChanging("T");
        }) << "Form2.PushButton4_Click" << 206 << "No working folder";
        QTest::newRow("change: a folder where the info file goes") << Provoke([this] {
            listAndNext();
            QVERIFY(QDir(WorkFolder()).mkdir("info.txt"));
            startChanging("T");
        }) << "Form2.PushButton4_Click" << 208 << "";
        QTest::newRow("change: info file the disk cannot take") << Provoke([this] {
            listAndNext();
            withFileSizeLimit(0, [this] { startChanging("T"); });
        }) << "Form2.PushButton4_Click" << 210 << "File too large";
        // A file that cannot be replaced is no fault of the program's: the closing box names
        // it, with no report (the batch tests).
    }

    void failingStepReportsItsOwnNumber() {
        QFETCH(Provoke, provoke);
        QFETCH(QString, handler);
        QFETCH(int, step);
        QFETCH(QString, said);

        program->dialogs().shown();
        provoke();
        if (QTest::currentTestFailed()) {
            return;
        }
        const QList<Dialogs::Shown> shown = program->dialogs().shown();
        QList<Dialogs::Shown> reports;
        for (const Dialogs::Shown& box : shown) {
            if (box.title == QStringLiteral("Application Error")) {
                reports << box;
            }
        }
        QCOMPARE(reports.size(), 1);
        if (handler == QStringLiteral("Form2.PushButton4_Click")) {
            QVERIFY(shown.last().text.startsWith(QStringLiteral("Done.")));  // the run went on
        }
        const QString text = reports[0].text;
        const qsizetype lineEnd = text.indexOf(QStringLiteral("\r\n"));
        QVERIFY2(lineEnd > 0, qPrintable(text));
        QVERIFY2(text.startsWith(said), qPrintable(text));
        QCOMPARE(text.mid(lineEnd), QStringLiteral("\r\nin Metaquill11/7/2013.%1 at line %2\r\r"
                                                   "Please email screenshot of this message to %3")
                                        .arg(handler)
                                        .arg(step)
                                        .arg(QLatin1String(kSupportEmail)));
    }
};

QTEST_MAIN(TestHandlerSteps)
#include "TestHandlerSteps.moc"
