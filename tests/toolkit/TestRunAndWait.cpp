// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChildRecorder.h"
#include "LoadedToolkit.h"
#include "RunAndWait.h"
#include "TestPdf.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>

namespace {
// Quoted so that a program path holding spaces or quotes stays a single token in the command line.
QString Child() {
    return QuoteArgument(ChildRecorder::program());
}

// Counts the ticks of a timer that fires every `ms` while it lives.
class Ticker {
public:
    // The timer has no interval of its own beyond `ms`; with 0 it fires on every pass of the event
    // loop, so a count of zero shows that no events were processed while the Ticker lived.
    explicit Ticker(int ms) {
        // The lambda captures `this`, which stays valid because the QTimer member makes Ticker
        // non-copyable and the timer dies with it.
        QObject::connect(&timer_, &QTimer::timeout, [this] { ++ticks_; });
        timer_.start(ms);
    }
    int ticks() const { return ticks_; }

private:
    QTimer timer_;
    int ticks_ = 0;
};
}  // namespace

class TestRunAndWait : public QObject {
    Q_OBJECT

private slots:
    // Covers both ends of the exit status byte, 0 and 255, plus an ordinary failure.
    void exitCodeIsPassedThrough_data() {
        QTest::addColumn<QByteArray>("exitCode");
        QTest::newRow("clean") << QByteArray("0");
        QTest::newRow("one") << QByteArray("1");
        QTest::newRow("highest") << QByteArray("255");
    }
    void exitCodeIsPassedThrough() {
        QFETCH(QByteArray, exitCode);
        ChildRecorder child;
        child.set("CHILD_EXIT", exitCode);
        QCOMPARE(RunAndWait(Child(), kStyleHidden), exitCode.toInt());
    }

    // Reported as a shell reports a death by signal: 128 + SIGABRT.
    void crashedChildGivesNonZero() {
        ChildRecorder child;
        child.set("CHILD_CRASH", "1");
        // On Linux SIGABRT is 6, so the expected value is 128 + 6 = 134.
        QCOMPARE(RunAndWait(Child(), kStyleHidden), 134);
    }

    // A start failure returns at once: not even a zero-interval timer is served.
    void startFailuresAreReportedAtOnce_data() {
        QTest::addColumn<QString>("commandLine");
        QTest::addColumn<int>("errorNumber");
        // The number of each row is added to kStartFailureBase; "%1" rows are pointed into the
        // temporary folder before the call.
        QTest::newRow("missing file") << QStringLiteral("\"%1/no such program\" a") << 53;
        QTest::newRow("missing folder") << QStringLiteral("%1/gone/pdftk") << 53;
        QTest::newRow("not on PATH") << QStringLiteral("quillset-no-such-program x") << 53;
        QTest::newRow("not executable") << QStringLiteral("%1/plain.txt") << 70;
        QTest::newRow("a folder") << QStringLiteral("\"%1\" dumpdata") << 75;
        QTest::newRow("empty") << QString() << 5;
        QTest::newRow("blanks") << QStringLiteral("   ") << 5;
    }
    void startFailuresAreReportedAtOnce() {
        QFETCH(QString, commandLine);
        QFETCH(int, errorNumber);
        QTemporaryDir dir;
        // Written with a valid shell script body but never given execute permission, so the only
        // reason it cannot start is the missing permission.
        QFile plain(dir.filePath(QStringLiteral("plain.txt")));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.write("#!/bin/sh\nexit 0\n");
        plain.close();
        // Rows without "%1" (not on PATH, empty, blanks) are used as they stand.
        if (commandLine.contains(QLatin1String("%1"))) {
            commandLine = commandLine.arg(dir.path());
        }

        // Created before the call; if RunAndWait entered its event loop even once, the
        // zero-interval timer would tick.
        Ticker ticker(0);
        QCOMPARE(RunAndWait(commandLine, kStyleHidden), kStartFailureBase + errorNumber);
        QCOMPARE(ticker.ticks(), 0);
    }

    void missingProgramGivesTheDocumentedNumber() {
        // Called without a style, so the default one applies; the expected value is taken as
        // given.
        QCOMPARE(RunAndWait(QStringLiteral("/nonexistent/pdftk x")), -2147221451);
    }

    // Only our own toolkit is kept loaded: one that exits at --serve, or says nothing within
    // the hello's time, is left to one call per file. A call through it gives what the one
    // call gives; a call for another program is not taken.
    void onlyOurToolkitIsKeptLoaded_data() {
        QTest::addColumn<QByteArray>("script");  // empty: our toolkit
        QTest::newRow("ours") << QByteArray();
        QTest::newRow("exits") << QByteArray("exit 1");
        QTest::newRow("silent") << QByteArray("exec sleep 30");
    }
    void onlyOurToolkitIsKeptLoaded() {
        QFETCH(QByteArray, script);
        QTemporaryDir dir;
        // The real toolkit comes from QUILLSET_PDFTK; the other rows replace it with a shell
        // script named pdftk.
        QString toolkit = qEnvironmentVariable("QUILLSET_PDFTK");
        if (!script.isEmpty()) {
            toolkit = dir.filePath(QStringLiteral("pdftk"));
            QFile file(toolkit);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("#!/bin/sh\n" + script + "\n");
            file.close();
            // Owner read and execute are enough for the kernel to run the script through its "#!"
            // line.
            QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::ExeOwner));
        }
        LoadedToolkit loaded(toolkit);
        // Only the real toolkit becomes ready; the script that exits and the one that sleeps
        // silently are both refused.
        QCOMPARE(loaded.ready(), script.isEmpty());
        // A command for another program gives an empty optional, whether or not the toolkit is
        // ready.
        QVERIFY(!loaded.run(Child(), {}, nullptr));
        if (loaded.ready()) {
            // none.pdf does not exist and the password is asked on standard input, so the call
            // fails and its error text names the file.
            const QString call = QuoteArgument(toolkit) + QStringLiteral(" A=") +
                                 QuoteArgument(dir.filePath(QStringLiteral("none.pdf"))) +
                                 QStringLiteral(" input_pw PROMPT dump_data output -");
            QByteArray servedTail;
            QByteArray oneCallTail;
            // Both paths get the same password line; their status and captured tails must match
            // exactly.
            QCOMPARE(loaded.run(call, "secret\n", &servedTail),
                     RunAndWait(call, kStyleHidden, "secret\n", &oneCallTail));
            QVERIFY2(servedTail == oneCallTail && servedTail.contains("none.pdf"),
                     servedTail.constData());
        }
    }

    // The served toolkit runs each call itself: whatever a call did (read a password, took a
    // handed-over input, failed, worked in another folder), the next finds the process as the
    // first left it, and a signal ending it later leaves the outputs the program was given.
    void servedCallsLeaveTheServedProcessAsItWas() {
        QTemporaryDir dir;
        TestPdf::Recipe locked{.encryption = TestPdf::Encryption::Aes256};
        locked.userPassword = QStringLiteral("secret");
        TestPdf::make(dir.path(), "locked.pdf", locked);
        TestPdf::make(dir.path(), "plain.pdf");
        TestPdf::writeBytes(dir.filePath("info.txt"),
                            "InfoBegin\nInfoKey: Title\nInfoValue: New\n");
        const QString toolkit = qEnvironmentVariable("QUILLSET_PDFTK");
        LoadedToolkit loaded(toolkit);
        QVERIFY(loaded.ready());
        // The kernel lists the main thread's children as space-separated pids; the last one is
        // taken as the process LoadedToolkit just started.
        QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(::getpid()));
        QVERIFY(children.open(QIODevice::ReadOnly));
        const pid_t served = children.readAll().trimmed().split(' ').last().toInt();  // newest
        // Descriptor count joined to the working folder: a leaked descriptor or a changed folder
        // in any call alters this string.
        const auto state = [served] {
            return QString::number(QDir(QStringLiteral("/proc/%1/fd").arg(served)).count()) +
                   QFile::symLinkTarget(QStringLiteral("/proc/%1/cwd").arg(served));
        };
        // An O_PATH handle on the temporary folder is passed as each call's folder, so relative
        // names such as locked.pdf and info.txt resolve there.
        const int folder = ::open(QFile::encodeName(dir.path()), O_PATH | O_DIRECTORY | O_CLOEXEC);
        const QString first = state();
        // Sixty calls cycle through the three inputs, twenty of each.
        for (int i = 0; i < 60; ++i) {
            const QString out = dir.filePath(QStringLiteral(".out.pdf.R%1").arg(i));
            TestPdf::writeBytes(out);  // reserved, as the program does
            const int handed = ::open(QFile::encodeName(dir.filePath("locked.pdf")), O_RDONLY);
            // Handed over with its password; without (standard input at its end); plain.
            const QString inputs[] = {"/dev/fd/" + QString::number(handed) + " input_pw PROMPT",
                                      "locked.pdf input_pw PROMPT", "plain.pdf"};
            // For i % 3 == 0 the descriptor is handed over with "secret\n" on standard input; for
            // 1 the locked file gets no password and must fail; for 2 the plain file must work.
            const std::optional<int> status =
                loaded.run(QuoteArgument(toolkit) + ' ' + inputs[i % 3] +
                               " update_info info.txt output " + out,
                           i % 3 ? QByteArray() : "secret\n", nullptr, i % 3 ? -1 : handed, folder);
            ::close(handed);
            // Status 1 for the passwordless locked call, 0 for the other two.
            QCOMPARE(status, std::optional<int>(i % 3 == 1));
        }
        // Given the reservation, the call writes into it; given another file than the one it
        // names, or a name holding something already, it writes nothing at all.
        const QByteArray plain = TestPdf::readBytes(dir.filePath("plain.pdf"));
        // Only the first entry names the file it hands over and leaves it empty; the second hands
        // a different file, the third a file already holding "x".
        const struct {
            const char* named;
            const char* given;
            QByteArray before;
        } outputs[] = {{".into.pdf", ".into.pdf", {}},
                       {".named.pdf", ".other.pdf", {}},
                       {".full.pdf", ".full.pdf", "x"}};
        for (const auto& output : outputs) {
            const QString out = dir.filePath(output.named);
            TestPdf::writeBytes(out, output.before);
            TestPdf::writeBytes(dir.filePath(output.given), output.before);
            const int given = ::open(QFile::encodeName(dir.filePath(output.given)), O_RDWR);
            QByteArray tail;
            const bool right = output.named == output.given && output.before.isEmpty();
            // Expects 0 where the reservation is right and 1 otherwise.
            QCOMPARE(
                loaded.run(QuoteArgument(toolkit) + " plain.pdf update_info info.txt output " + out,
                           {}, &tail, -1, folder, given),
                std::optional<int>(!right));
            ::close(given);
            QCOMPARE(TestPdf::readBytes(out).startsWith("%PDF-"), right);
            // A refused output must say why in the captured tail.
            QVERIFY2(right || tail.contains("not the empty file reserved"), tail.constData());
        }
        // The input document must come out of every call byte for byte unchanged.
        QCOMPARE(TestPdf::readBytes(dir.filePath("plain.pdf")), plain);
        ::close(folder);
        // After 63 calls the served process holds the same descriptor count and folder as before
        // the first.
        QCOMPARE(state(), first);
        // If the process were killed outright, si_status would hold 15, not 143; matching 128 +
        // SIGTERM shows it caught the signal and exited with that code itself.
        QVERIFY(::kill(served, SIGTERM) == 0);
        siginfo_t ended{};
        // WNOWAIT reads the exit without reaping, leaving the child waitable.
        QVERIFY(::waitid(P_PID, id_t(served), &ended, WEXITED | WNOWAIT) == 0);
        QCOMPARE(ended.si_status, 128 + SIGTERM);
        // The two documents, the info file and every name reserved: those that failed too.
        QCOMPARE(TestPdf::entries(dir.path()).size(), 67);
    }

    void windowStyleIsSettled_data() {
        QTest::addColumn<int>("requested");
        QTest::addColumn<int>("used");
        // Styles 0 through 6 pass unchanged; every value outside that range becomes 6, down to
        // INT_MIN and up to INT_MAX.
        for (int style = 0; style <= 6; ++style) {
            QTest::addRow("%d", style) << style << style;
        }
        QTest::newRow("-1") << -1 << 6;
        QTest::newRow("7") << 7 << 6;
        QTest::newRow("min") << INT_MIN << 6;
        QTest::newRow("max") << INT_MAX << 6;
    }
    void windowStyleIsSettled() {
        QFETCH(int, requested);
        QFETCH(int, used);
        QCOMPARE(SettleWindowStyle(requested), used);
        ChildRecorder child;
        child.set("CHILD_EXIT", "4");
        // Even an out-of-range style must still run the child and return its exit code.
        QCOMPARE(RunAndWait(Child(), requested), 4);
    }

    void defaultStyleRuns() {
        ChildRecorder child;
        child.set("CHILD_EXIT", "2");
        QCOMPARE(RunAndWait(Child()), 2);
    }

    void windowsAreServedDuringTheWait() {
        ChildRecorder child;
        // With a 500 ms sleep, a 20 ms timer could fire about 25 times; 10 ticks and 450 ms leave
        // room for timer slack.
        child.set("CHILD_SLEEP_MS", "500");
        child.set("CHILD_EXIT", "3");
        Ticker ticker(20);
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(RunAndWait(Child(), kStyleHidden), 3);
        const qint64 elapsed = clock.elapsed();
        qInfo("waited %lld ms, timer fired %d times", elapsed, ticker.ticks());
        QVERIFY(elapsed >= 450);
        QVERIFY2(ticker.ticks() >= 10, qPrintable(QString::number(ticker.ticks())));
    }

    // A handler that runs inside the wait may start a run of its own; both end properly.
    void nestedRunFinishesInsideTheOuterWait() {
        ChildRecorder child;
        child.set("CHILD_SLEEP_MS", "300");
        child.set("CHILD_EXIT", "3");
        int inner = -1;
        bool innerDoneFirst = false;
        // Fires 50 ms into the outer child's 300 ms sleep, so this inner run nests inside the
        // outer wait.
        QTimer::singleShot(50, [&] {
            // Changed in the process environment before the inner run, so the inner child exits at
            // once with 9.
            qputenv("CHILD_SLEEP_MS", "0");
            qputenv("CHILD_EXIT", "9");
            inner = RunAndWait(Child(), kStyleHidden);
            innerDoneFirst = true;
        });
        QCOMPARE(RunAndWait(Child(), kStyleHidden), 3);
        // The inner run must end, and its handler return, before the outer call returns.
        QVERIFY(innerDoneFirst);
        QCOMPARE(inner, 9);
    }

    void standardInputArrivesAndIsClosed_data() {
        QTest::addColumn<QByteArray>("input");
        QTest::newRow("none") << QByteArray();
        // A quote, a space and a newline that must reach the child as raw bytes, not parsed.
        QTest::newRow("password line") << QByteArray("s3cr\"et pw\n");
        // Seven bytes, including a NUL that a C-string path would cut off.
        QTest::newRow("binary") << QByteArray("a\0b\r\n\xff", 7);
        QByteArray big(3 * 1024 * 1024, 'p');  // far beyond a pipe's buffer
        // One differing byte would expose any lost or shifted chunk.
        big[12345] = 'q';
        QTest::newRow("3 MB") << big;
    }
    void standardInputArrivesAndIsClosed() {
        QFETCH(QByteArray, input);
        QTemporaryDir dir;
        // The recorder gets a path in the temporary folder; input() then returns exactly what the
        // child read before its standard input closed.
        ChildRecorder child(dir.filePath(QStringLiteral("run")));
        QCOMPARE(RunAndWait(Child(), kStyleHidden, input), 0);
        QCOMPARE(child.input(), input);
    }

    void childThatReadsNoInputStillEnds() {
        ChildRecorder child;
        child.set("CHILD_EXIT", "6");
        // The child never reads its 4 MB of input, so the call must not block writing it.
        QCOMPARE(RunAndWait(Child(), kStyleHidden, QByteArray(4 * 1024 * 1024, 'i')), 6);
    }

    void childOutputNeverStallsIt() {
        ChildRecorder child;
        // 4 MB of output would fill a pipe the parent never drained; exit 0 shows the wait ended
        // anyway.
        child.set("CHILD_SPAM", QByteArray::number(4 * 1024 * 1024));
        QCOMPARE(RunAndWait(Child(), kStyleHidden), 0);
    }

    // Every token written by QuoteArgument splits back to itself, alone or after "A=".
    void quotingRoundTripsEveryShortText() {
        // Quote, space, letter and tab give 4 + 16 + 64 + 256 + 1024 = 1364 strings of lengths 1
        // to 5.
        const QString alphabet = QStringLiteral("\" a\t");
        QStringList texts;
        QStringList level{QString()};
        for (int length = 1; length <= 5; ++length) {
            QStringList next;
            for (const QString& text : level) {
                for (QChar c : alphabet) {
                    next << text + c;
                }
            }
            texts << next;
            level = next;
        }
        for (const QString& text : texts) {
            const QStringList expected{text, QStringLiteral("A=") + text, text};
            const QString line = QuoteArgument(text) + QStringLiteral(" A=") + QuoteArgument(text) +
                                 QLatin1Char(' ') + QuoteArgument(text);
            // Each quoted token must split back alone, after "A=", and after a preceding token.
            QCOMPARE(QProcess::splitCommand(line), expected);
        }
    }
};

// A QCoreApplication without a GUI is enough for the timers these tests depend on.
QTEST_GUILESS_MAIN(TestRunAndWait)
#include "TestRunAndWait.moc"
