// SPDX-License-Identifier: GPL-3.0-or-later
// The toolkit parses in a confined child: what a flaw in libqpdf could try there is refused,
// and a child that dies leaves the document and its folder as they were.
#include "LoadedToolkit.h"
#include "RunAndWait.h"
#include "TestPdf.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class TestConfinement : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    QString path(const QString& name) const { return dir_.filePath(name); }

    struct Run {
        int status = -1;
        QByteArray err;
    };
    Run run(const QStringList& args, const QStringList& env = {}) {
        QProcess process;
        process.setEnvironment(QProcess::systemEnvironment() + env);
        process.start(PDFTK_PROBE, args);
        process.waitForFinished(60000);
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                process.readAllStandardError()};
    }
    // The same call through a served toolkit.
    Run served(const QStringList& args, const QByteArray& probe) {
        qputenv("QUILLSET_PDFTK_PROBE", probe);
        LoadedToolkit loaded(QStringLiteral(PDFTK_PROBE));
        qunsetenv("QUILLSET_PDFTK_PROBE");
        QStringList quoted;
        for (const QString& arg : QStringList{PDFTK_PROBE} + args) {
            quoted << QuoteArgument(arg);
        }
        Run r;
        r.status = loaded.run(quoted.join(' '), {}, &r.err).value_or(-1);
        return r;
    }
    QStringList update() const {
        return {path("in.pdf"), "update_info", path("info.txt"), "output", path("out.pdf")};
    }
    static bool landlock() {
        QProcess version;
        version.start(PDFTK_PROBE, {"--version"});
        version.waitForFinished();
        return version.readAllStandardOutput().contains("Landlock ABI");
    }

private slots:
    void init() {
        QVERIFY(TestPdf::write(path("in.pdf"), TestPdf::Recipe{.info = {{"Title", "Old"}}}));
        TestPdf::writeBytes(path("info.txt"), "InfoBegin\nInfoKey: Title\nInfoValue: New\n");
        TestPdf::writeBytes(path("beside.txt"), "the user's other file");
        QFile::remove(path("out.pdf"));
    }

    // Once confined, the worker can reach nothing but its own files, while the update it was
    // started for succeeds.
    void attemptsRefusedUpdateDone_data() {
        QTest::addColumn<QByteArray>("attempt");
        QTest::addColumn<bool>("isServed");
        for (bool served : {false, true}) {
            for (const char* attempt :
                 {"open beside the input", "open /etc/passwd", "socket", "a socket held", "exec"}) {
                QTest::addRow("%s, %s", attempt, served ? "served" : "one call")
                    << QByteArray(attempt) << served;
            }
        }
    }
    void attemptsRefusedUpdateDone() {
        QFETCH(QByteArray, attempt);
        QFETCH(bool, isServed);
        const bool needsLandlock = attempt.startsWith("open ");
        if (needsLandlock && !landlock()) {
            QSKIP("THIS KERNEL HAS NO LANDLOCK: file access of the toolkit is NOT confined here");
        }
        const Run r = isServed ? served(update(), path("beside.txt").toUtf8())
                               : run(update(), {"QUILLSET_PDFTK_PROBE=" + path("beside.txt")});
        QVERIFY2(r.status == 0, r.err.constData());
        QVERIFY2(r.err.contains("probe: " + attempt + ": refused"), r.err.constData());
        QCOMPARE(TestPdf::readInfo(path("out.pdf")).value("Title"), QStringLiteral("New"));
    }

    // A worker that dies half-way (a crash in a parser, a call the confinement kills for)
    // never leaves an output: its parent names the input and why, and removes the side file.
    void deadWorkerLeavesNothing_data() {
        QTest::addColumn<QStringList>("env");
        QTest::addColumn<QByteArray>("why");
        QTest::newRow("refused call") << QStringList{"QUILLSET_PDFTK_PROBE=" + path("beside.txt"),
                                                     "QUILLSET_PDFTK_PROBE_REFUSED=1"}
                                      << QByteArray("signal 31 (Bad system call, a call the");
        QTest::newRow("killed while writing")
            << QStringList{"LD_PRELOAD=" TOOLKIT_SHIM, "SHIM_KILL_AT=1", "SHIM_KILL_WRITES=1",
                           "SHIM_KILL_IN=" + QDir(dir_.path()).canonicalPath()}
            << QByteArray("signal 9 (Killed)");  // a signal to itself, as abort() sends
    }
    void deadWorkerLeavesNothing() {
        QFETCH(QStringList, env);
        QFETCH(QByteArray, why);
        const QByteArray before = TestPdf::readBytes(path("in.pdf"));
        const QStringList entries = TestPdf::entries(dir_.path());
        const Run r = run(update(), env);
        QCOMPARE(r.status, 1);
        // The last line is the reason the program shows.
        QVERIFY2(
            r.err.trimmed().split('\n').last().startsWith(
                "pdftk: error: cannot read " + path("in.pdf").toUtf8() + ": its reading ended"),
            r.err.constData());
        QVERIFY2(r.err.contains("ended by " + why), r.err.constData());
        QCOMPARE(TestPdf::entries(dir_.path()), entries);
        QCOMPARE(TestPdf::readBytes(path("in.pdf")), before);
    }
};

QTEST_GUILESS_MAIN(TestConfinement)
#include "TestConfinement.moc"
