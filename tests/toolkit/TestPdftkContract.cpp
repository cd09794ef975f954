// SPDX-License-Identifier: GPL-3.0-or-later
// The toolkit contract, run against our pdftk and, where installed, Debian's pdftk-java, which
// the program's command lines and info files must also work with.
#include "TestPdf.h"
#include "ToolkitContract.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>

namespace {

// Fixed install path of the Java pdftk; every row for it calls requireToolkit, which skips the row
// when nothing is installed there.
const QString kJavaPdftk = QStringLiteral("/usr/bin/pdftk");

using Fields = QList<QPair<QString, QString>>;

// Outcome of one toolkit run: status is the exit code after a normal exit, minus the QProcess
// error code otherwise (for example -1 for QProcess::Crashed), and stays -1 when the process never
// started.
struct Run {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// Empty when QUILLSET_PDFTK is unset, which initTestCase turns into a failure before any test
// runs.
QString ourToolkit() {
    return qEnvironmentVariable("QUILLSET_PDFTK");
}

// The info text as the program writes it: CR LF line ends, one more CR LF at the end.
QByteArray infoText(const Fields& fields, bool infoBegin = true) {
    // Example: {{"Title", "x"}} with infoBegin gives "InfoBegin\r\nInfoKey: Title\r\nInfoValue:
    // x\r\n\r\n".
    QByteArray text;
    // With infoBegin false only the InfoKey/InfoValue pairs are written, the form
    // updateAllEightFields checks as "plain pairs".
    for (const auto& [key, value] : fields) {
        if (infoBegin) {
            text += "InfoBegin\r\n";
        }
        // Values are written raw as UTF-8, with no entity encoding, so a test can put entities
        // such as "one&#10;two" straight into the file.
        text += "InfoKey: " + key.toUtf8() + "\r\nInfoValue: " + value.toUtf8() + "\r\n";
    }
    return text + "\r\n";
}

// A failed QVERIFY or QCOMPARE here returns only from this helper; the test is already marked
// failed, and the caller carries on.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Only info and pages are set; every other Recipe field keeps its default.
TestPdf::Recipe recipeWith(const QMap<QString, QString>& info, int pages = 1) {
    TestPdf::Recipe recipe;
    recipe.info = info;
    recipe.pages = pages;
    return recipe;
}

// Catalog, page tree and one page, for files written verbatim.
QList<QByteArray> minimalObjects() {
    // The references "2 0 R" and "3 0 R", and trailers naming "1 0 R" or "4 0 R", assume writeRaw
    // numbers the objects from 1 in list order, so an object appended by a caller becomes object
    // 4.
    return {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>"};
}

// Signals `pid` only while it is this process's own child and not yet ended: a pid of 0 (a
// QProcess that has ended) would reach the whole process group, a reaped one someone else.
bool signalOwnChild(pid_t pid, int sig) {
    // waitid with WNOHANG returns at once and WNOWAIT leaves the child waitable; si_pid stays 0
    // while the child has not ended, so only a live child of this process is signalled. __WALL
    // also matches children that are not plain fork children.
    siginfo_t info{};
    // pid > 0 is tested first so waitid is never asked about 0 or a negative pid.
    return pid > 0 &&
           ::waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT | __WALL) == 0 &&
           info.si_pid == 0 && ::kill(pid, sig) == 0;
}

}  // namespace

class TestPdftkContract : public QObject {
    Q_OBJECT

    QScopedPointer<QTemporaryDir> dir_;
    QScopedPointer<QTemporaryDir> logs_;  // outside dir_, whose entries tests compare

    // Every file a test makes or names lives in dir_, which init recreates for each test and each
    // row.
    QString path(const QString& name) const { return dir_->filePath(name); }

    // Hidden entries are listed too, so a leftover dotted temporary or reserved name shows up in
    // comparisons; the list comes back sorted by name, which is why tests sort their expected
    // lists.
    QStringList folderEntries() const {
        return QDir(dir_->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    // Runs the toolkit to completion: env is appended to the system environment, and inChild, when
    // given, runs in the child after the fork and before exec (rlimits, dropping to another user).
    Run run(const QString& toolkit, const QStringList& args, const QByteArray& input = {},
            const std::function<void()>& inChild = {}, const QStringList& env = {}) {
        QProcess process;
        if (inChild) {
            process.setChildProcessModifier(inChild);
        }
        process.setEnvironment(QProcess::systemEnvironment() + env);
        process.start(toolkit, args);
        if (!process.waitForStarted()) {
            return {};
        }
        // All input is written and the write channel closed at once, so a toolkit reading a
        // password from standard input sees end of input after it;
        // promptAtEndOfInputMeansEmptyPassword relies on this.
        process.write(input);
        process.closeWriteChannel();
        // Waits at most 60 seconds; the result is read whatever the outcome.
        process.waitForFinished(60000);
        Run result;
        result.status =
            process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -process.error();
        result.out = process.readAllStandardOutput();
        result.err = process.readAllStandardError();
        return result;
    }

    // Writes info.txt into dir_ first, so info.txt becomes one of the folder entries that tests
    // compare, then runs the program's update_info form with dont_ask.
    Run update(const QString& toolkit, const QString& in, const Fields& fields, const QString& out,
               bool infoBegin = true) {
        writeFile(path("info.txt"), infoText(fields, infoBegin));
        return run(toolkit, {in, "update_info", path("info.txt"), "output", out, "dont_ask"});
    }

    // Our toolkit's failures are one line on standard error naming the file.
    void expectOneLineError(const QString& toolkit, const Run& r, const QString& file) {
        // Any toolkit must fail with a nonzero status; the one-line, file-naming message is
        // checked only for ours.
        QVERIFY(r.status != 0);
        if (toolkit == ourToolkit()) {
            // Exactly one '\n' means a single newline-terminated line.
            QCOMPARE(r.err.count('\n'), 1);
            QVERIFY2(r.err.contains(file.toUtf8()), r.err.constData());
        }
    }

    // Preloads the system-call shim, logging to logs_ and with faults (if any) in dir_.
    QStringList shimEnvironment(const QStringList& faults = {}) const {
        // TOOLKIT_SHIM is a string literal joined at compile time; SHIM_DIR is given canonical so
        // that a symlinked temporary folder is named by its resolved path.
        return QStringList{"LD_PRELOAD=" TOOLKIT_SHIM, "SHIM_LOG=" + logs_->filePath("calls"),
                           "SHIM_DIR=" + QFileInfo(dir_->path()).canonicalFilePath()} +
               faults;
    }
    // The log is split on '\n'; an empty list means the log file was never created.
    QStringList shimCalls() const {
        QFile log(logs_->filePath("calls"));
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()).split('\n')
                                             : QStringList();
    }

    // Relies on the shim writing a line "loaded" to its log; callers run it after the run to
    // decide whether to skip.
    bool shimLoaded() const { return shimCalls().contains("loaded"); }

    // The program's own form of an update of in.pdf with info.txt into `out`.
    QStringList updateArgs(const QString& out) const {
        // The same argument form as update(), but without rewriting info.txt, so a test can set up
        // info.txt and other files on its own first.
        return {path("in.pdf"), "update_info", path("info.txt"), "output", out, "dont_ask"};
    }

    // in.pdf of `pages` pages, and an info file that sets its title to `title`.
    void prepare(const QString& title, int pages = 1) {
        // The input's title is always "t"; the title to set goes only into info.txt.
        QVERIFY(TestPdf::write(path("in.pdf"), recipeWith({{"Title", "t"}}, pages)));
        writeFile(path("info.txt"), infoText({{"Title", title}}));
    }

    // One row per toolkit and (name, value) pair, the value in a QString column `column`.
    static void toolkitRows(const char* column, const QList<QPair<QByteArray, QString>>& rows) {
        // Row names join the toolkit and the row, for example "ours, missing folder"; called from
        // a _data slot, the columns belong to that test's table.
        QTest::addColumn<QString>("toolkit");
        QTest::addColumn<QString>(column);
        for (const QString& toolkit : {ourToolkit(), kJavaPdftk}) {
            const QByteArray name = toolkit == kJavaPdftk ? "pdftk-java" : "ours";
            for (const auto& [row, value] : rows) {
                QTest::newRow(name + ", " + row) << toolkit << value;
            }
        }
    }

    // Toolkit-only variant: one row for ours and one for pdftk-java.
    static void toolkitRows() {
        QTest::addColumn<QString>("toolkit");
        QTest::newRow("ours") << ourToolkit();
        QTest::newRow("pdftk-java") << kJavaPdftk;
    }

    // A child modifier that runs the child as `user`, who is given `folder` and can reach the
    // test folder.
    std::function<void()> runAs(const passwd& user, const QString& folder) {
        // The ids are copied out because getpwnam's record may be overwritten by later calls, and
        // the lambda runs later in the child.
        const uid_t uid = user.pw_uid;
        const gid_t gid = user.pw_gid;
        // chown succeeds only with privilege; the empty function returned on failure makes the
        // caller's QVERIFY(asUser) fail.
        if (::chown(QFile::encodeName(folder).constData(), uid, gid) != 0) {
            return {};
        }
        // Others get read and search on the test folder so the unprivileged user can reach in.pdf,
        // info.txt and the folder it owns.
        QFile::setPermissions(
            dir_->path(), QFile::permissions(dir_->path()) | QFile::ReadOther | QFile::ExeOther);
        // Runs in the child before exec: supplementary groups are dropped and the gid set before
        // the uid, because after setuid the process can no longer change its groups; any failure
        // exits 126 rather than running with root's rights.
        return [uid, gid] {
            if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0) {
                ::_exit(126);
            }
        };
    }

    // Used at the start of each toolkit row, so rows for a toolkit that is not installed are
    // skipped rather than failed.
    static void requireToolkit(const QString& toolkit) {
        if (!QFileInfo::exists(toolkit)) {
            QSKIP(qPrintable(toolkit + " is not installed"));
        }
    }

private slots:
    void initTestCase() { QVERIFY2(QFileInfo::exists(ourToolkit()), "QUILLSET_PDFTK not set"); }

    // Runs before every test function and every data row; reset deletes the previous temporary
    // folders and their contents.
    void init() {
        dir_.reset(new QTemporaryDir);
        logs_.reset(new QTemporaryDir);
        QVERIFY(dir_->isValid() && logs_->isValid());
    }

    void dumpKnownFile_data() { toolkitRows(); }
    void dumpKnownFile() {
        QFETCH(QString, toolkit);
        requireToolkit(toolkit);
        const QString in = path("known.pdf");
        QVERIFY(TestPdf::write(in, recipeWith({{"Title", "Known Title"},
                                               {"Author", "Ann Author"},
                                               {"Subject", "Zürich – 東京"}},
                                              3)));
        // dump_data_utf8 is the spelling both toolkits accept; ours also takes the two checked
        // further down.
        const Run r = run(toolkit, {in, "dump_data_utf8", "output", path("result.txt")});
        QCOMPARE(r.status, 0);
        const QByteArray dump = TestPdf::readBytes(path("result.txt"));
        // Each line's trailing '\r' is chopped so that the key lookups work whether a toolkit ends
        // lines with LF or with CR LF.
        QStringList lines = QString::fromUtf8(dump).split('\n');
        for (QString& line : lines) {
            if (line.endsWith('\r')) {
                line.chop(1);
            }
        }
        // Returns the line after "InfoKey: key", or "<missing>" when the key or its value line is
        // absent, so a failed compare shows which key was missing.
        const auto valueOf = [&](const QString& key) {
            const qsizetype at = lines.indexOf("InfoKey: " + key);
            return at >= 0 && at + 1 < lines.size() ? lines[at + 1] : QStringLiteral("<missing>");
        };
        QCOMPARE(valueOf("Title"), QStringLiteral("InfoValue: Known Title"));
        QCOMPARE(valueOf("Author"), QStringLiteral("InfoValue: Ann Author"));
        QCOMPARE(valueOf("Subject"), QStringLiteral("InfoValue: Zürich – 東京"));
        QVERIFY(lines.contains("NumberOfPages: 3"));
        // Exactly one PdfID0 line of 32 lowercase hex digits, that is 16 bytes.
        QCOMPARE(lines.filter(QRegularExpression("^PdfID0: [0-9a-f]{32}$")).size(), 1);

        if (toolkit == ourToolkit()) {
            // As many CR LF pairs as '\n' characters means every line of our dump ends in CR LF.
            QCOMPARE(dump.count("\r\n"), dump.count('\n'));
            QVERIFY(dump.contains("InfoBegin\r\nInfoKey: Title"));
            // All three spellings give the same text in the locale's encoding, also on stdout.
            QCOMPARE(run(toolkit, {in, "dumpdata", "output", "-"}).out, dump);
            QCOMPARE(run(toolkit, {in, "dump_data", "output", "-"}).out, dump);
            // A line break stays inside its value.
            QVERIFY(update(toolkit, in, {{"Keywords", "one&#10;two"}}, path("nl.pdf")).status == 0);
            QCOMPARE(TestPdf::readInfo(path("nl.pdf")).value("Keywords"), "one\ntwo");
            QVERIFY(run(toolkit, {path("nl.pdf"), "dumpdata", "output", "-"})
                        .out.contains("InfoValue: one&#10;two\r\n"));
        }
    }

    void updateAllEightFields_data() {
        QTest::addColumn<QString>("toolkit");
        QTest::addColumn<bool>("infoBegin");
        QTest::newRow("ours, InfoBegin") << ourToolkit() << true;
        QTest::newRow("ours, plain pairs") << ourToolkit() << false;
        QTest::newRow("pdftk-java, InfoBegin") << kJavaPdftk << true;
    }
    void updateAllEightFields() {
        QFETCH(QString, toolkit);
        QFETCH(bool, infoBegin);
        requireToolkit(toolkit);
        // A name with a space, a dash and an umlaut checks that the file name is passed through
        // unchanged.
        const QString in = path("a file – ü.pdf");
        // Company is not among the updated fields, so it must come through untouched.
        QVERIFY(TestPdf::write(in, recipeWith({{"Title", "Old"}, {"Company", "Keep Me Ltd"}}, 4)));
        // The input's bytes are kept to show at the end that the update never writes to its input.
        const QByteArray before = TestPdf::readBytes(in);
        const Fields fields = {{"Title", "New Title"},
                               {"Subject", "New Subject"},
                               {"Author", "New Author"},
                               {"Keywords", "one, two"},
                               {"Creator", "New Creator"},
                               {"Producer", "New Producer"},
                               {"CreationDate", "D:20240102030405+01'00'"},
                               {"ModDate", "D:20250607080910Z"}};
        // The output sits beside the input, named with "2" appended.
        const QString out = in + "2";
        QCOMPARE(update(toolkit, in, fields, out, infoBegin).status, 0);

        const auto info = TestPdf::readInfo(out);
        for (const auto& [key, value] : fields) {
            QCOMPARE(info.value(key), value);
        }
        QCOMPARE(info.value("Company"), QStringLiteral("Keep Me Ltd"));
        QCOMPARE(TestPdf::pageCount(out), 4);
        QCOMPARE(TestPdf::readBytes(in), before);
    }

    void emptyValue_data() { toolkitRows(); }
    void emptyValue() {
        QFETCH(QString, toolkit);
        requireToolkit(toolkit);
        QVERIFY(TestPdf::write(path("in.pdf"), recipeWith({{"Title", "Had a title"}})));
        // Setting an empty value keeps the key with an empty value rather than removing it, as the
        // two checks below require.
        QCOMPARE(update(toolkit, path("in.pdf"), {{"Title", ""}}, path("out.pdf")).status, 0);
        const auto info = TestPdf::readInfo(path("out.pdf"));
        QVERIFY(info.contains("Title"));
        QCOMPARE(info.value("Title"), QString());
    }

    void nonAsciiAndEntities_data() { toolkitRows(); }
    void nonAsciiAndEntities() {
        QFETCH(QString, toolkit);
        requireToolkit(toolkit);
        QVERIFY(TestPdf::write(path("in.pdf"), recipeWith({{"Title", "plain"}})));
        // Decimal (&#233;) and hex (&#x263A;) references and the named entities are decoded; an
        // unknown name such as &bogus; stays as written.
        const Run r = update(toolkit, path("in.pdf"),
                             {{"Title", "Grüße – 日本語 ✓"},
                              {"Subject", "&#233;t&#233; &#x263A; &amp; &lt;b&gt; &bogus;"}},
                             path("out.pdf"));
        QCOMPARE(r.status, 0);
        const auto info = TestPdf::readInfo(path("out.pdf"));
        QCOMPARE(info.value("Title"), QStringLiteral("Grüße – 日本語 ✓"));
        QCOMPARE(info.value("Subject"), QStringLiteral("été ☺ & <b> &bogus;"));
        // And back out through the dump.
        const Run dump = run(toolkit, {path("out.pdf"), "dump_data_utf8", "output", "-"});
        QVERIFY(QString::fromUtf8(dump.out).contains("InfoValue: Grüße – 日本語 ✓"));
    }

    // Text typed in the window reaches the document as typed, entities and line breaks
    // included, through the info text the program writes.
    void typedTextArrivesAsTyped_data() { toolkitRows(); }
    void typedTextArrivesAsTyped() {
        QFETCH(QString, toolkit);
        requireToolkit(toolkit);
        QVERIFY(TestPdf::write(path("in.pdf"), recipeWith({{"Title", "plain"}})));
        // InfoText is the program's own writer, unlike infoText above: what is typed, entities
        // included, must reach the document unchanged, so "&amp;" arrives as "&amp;" and
        // "two\r\nlines" keeps its CR LF.
        const QList<InfoField> typed = {{"Title", "&amp; &lt;b&gt; &#10; &#x263A; &bogus; a&b"},
                                        {"Subject", "two\r\nlines & &&#38;;"}};
        writeFile(path("info.txt"), InfoText(typed));
        QCOMPARE(run(toolkit, {path("in.pdf"), "update_info", path("info.txt"), "output",
                               path("out.pdf"), "dont_ask"})
                     .status,
                 0);
        const auto info = TestPdf::readInfo(path("out.pdf"));
        for (const auto& [key, value] : typed) {
            QCOMPARE(info.value(key), value);
        }
    }

    // Ours reads any info text a person or another program may have left.
    void infoTextVariants() {
        QVERIFY(TestPdf::write(path("in.pdf"), recipeWith({{"Title", "plain"}})));
        // Only LF line ends here, "InfoValue:" without a following space, a key given twice, and a
        // NumberOfPages line that must not change the page count.
        writeFile(path("info.txt"),
                  "\xEF\xBB\xBFInfoKey: Title\nInfoValue: Caf\xE9 \x80 ok\n"  // BOM, LF, cp1252
                  "InfoKey: Orphan\n"                                         // no value: skipped
                  "InfoKey: Author\r\nInfoValue:first\r\n"
                  "InfoKey: Author\r\nInfoValue:  last wins \r\n"
                  "NumberOfPages: 7\r\n");
        // update_info_utf8 without dont_ask, to an output that does not exist yet.
        QCOMPARE(run(ourToolkit(), {path("in.pdf"), "update_info_utf8", path("info.txt"), "output",
                                    path("out.pdf")})
                     .status,
                 0);
        const auto info = TestPdf::readInfo(path("out.pdf"));
        QCOMPARE(info.value("Title"), QStringLiteral("Café € ok"));
        // Only the one space after "InfoValue:" is dropped: "  last wins " gives " last wins ",
        // trailing space kept, and the second Author replaces the first.
        QCOMPARE(info.value("Author"), QStringLiteral(" last wins "));
        QVERIFY(!info.contains("Orphan"));
        QCOMPARE(TestPdf::pageCount(path("out.pdf")), 1);
    }

    void password_data() {
        QTest::addColumn<QString>("toolkit");
        QTest::addColumn<TestPdf::Encryption>("encryption");
        QTest::addColumn<int>("revision");
        // The revision column is the encryption revision the output must carry, the same as the
        // input's.
        QTest::newRow("ours, RC4-40") << ourToolkit() << TestPdf::Encryption::Rc4_40 << 2;
        QTest::newRow("ours, RC4-128") << ourToolkit() << TestPdf::Encryption::Rc4_128 << 3;
        QTest::newRow("ours, AES-128") << ourToolkit() << TestPdf::Encryption::Aes128 << 4;
        QTest::newRow("ours, AES-256") << ourToolkit() << TestPdf::Encryption::Aes256 << 6;
        QTest::newRow("pdftk-java, RC4-128") << kJavaPdftk << TestPdf::Encryption::Rc4_128 << 3;
        QTest::newRow("pdftk-java, AES-128") << kJavaPdftk << TestPdf::Encryption::Aes128 << 4;
    }
    void password() {
        QFETCH(QString, toolkit);
        QFETCH(TestPdf::Encryption, encryption);
        QFETCH(int, revision);
        requireToolkit(toolkit);
        TestPdf::Recipe recipe = recipeWith({{"Title", "Secret old"}, {"Author", "Kept"}}, 2);
        recipe.encryption = encryption;
        // pdftk-java reads a non-ASCII RC4/AES-128 password differently from libqpdf's writer.
        recipe.userPassword = toolkit == ourToolkit() ? "pässwörd 1" : "pass word 1";
        QVERIFY(TestPdf::write(path("in.pdf"), recipe));
        writeFile(path("info.txt"), infoText({{"Title", "Secret new"}}));
        // The program's form: the password comes on standard input, never on the command line.
        const Run r = run(toolkit,
                          {"A=" + path("in.pdf"), "input_pw", "A=PROMPT", "update_info",
                           path("info.txt"), "output", path("out.pdf"), "dont_ask"},
                          recipe.userPassword.toUtf8() + "\n");
        QVERIFY2(r.status == 0, r.err.constData());
        // The output stays encrypted with the same user password, so it is needed to read it back.
        const auto info = TestPdf::readInfo(path("out.pdf"), recipe.userPassword);
        QCOMPARE(info.value("Title"), QStringLiteral("Secret new"));
        QCOMPARE(info.value("Author"), QStringLiteral("Kept"));
        QCOMPARE(TestPdf::pageCount(path("out.pdf"), recipe.userPassword), 2);
        if (toolkit == ourToolkit()) {
            // Encryption revision and the command-line password form are checked only for ours.
            const TestPdf::Structure s = TestPdf::structure(path("out.pdf"), recipe.userPassword);
            QVERIFY(s.encrypted);
            QCOMPARE(s.encryptionRevision, revision);
            // The password form on the command line works as well.
            QCOMPARE(run(toolkit, {"A=" + path("in.pdf"), "input_pw", "A=" + recipe.userPassword,
                                   "update_info", path("info.txt"), "output", path("out2.pdf")})
                         .status,
                     0);
            QCOMPARE(TestPdf::readInfo(path("out2.pdf"), recipe.userPassword).value("Title"),
                     QStringLiteral("Secret new"));
        }
    }

    void promptAtEndOfInputMeansEmptyPassword() {
        TestPdf::Recipe recipe = recipeWith({{"Title", "Owner only"}});
        recipe.encryption = TestPdf::Encryption::Aes128;  // empty user password
        QVERIFY(TestPdf::write(path("in.pdf"), recipe));
        writeFile(path("info.txt"), infoText({{"Title", "Opened"}}));
        // Nothing is piped in, so the prompt meets end of input at once, and the toolkit must open
        // the file with the empty user password.
        QCOMPARE(run(ourToolkit(), {"A=" + path("in.pdf"), "input_pw", "A=PROMPT", "update_info",
                                    path("info.txt"), "output", path("out.pdf")})
                     .status,
                 0);
        QCOMPARE(TestPdf::readInfo(path("out.pdf")).value("Title"), QStringLiteral("Opened"));
        // The output keeps its encryption even though it was opened without a password.
        QVERIFY(TestPdf::structure(path("out.pdf")).encrypted);
    }

    void wrongPassword_data() { toolkitRows(); }
    void wrongPassword() {
        QFETCH(QString, toolkit);
        requireToolkit(toolkit);
        TestPdf::Recipe recipe = recipeWith({{"Title", "Locked"}});
        recipe.encryption = TestPdf::Encryption::Aes128;
        recipe.userPassword = "right";
        QVERIFY(TestPdf::write(path("in.pdf"), recipe));
        writeFile(path("info.txt"), infoText({{"Title", "Nope"}}));
        // Taken after info.txt is written, so any new entry, an output or a left-over temporary,
        // fails the comparison below.
        const QStringList before = folderEntries();
        const Run r = run(toolkit,
                          {"A=" + path("in.pdf"), "input_pw", "A=PROMPT", "update_info",
                           path("info.txt"), "output", path("out.pdf"), "dont_ask"},
                          "wrong\n");
        expectOneLineError(toolkit, r, path("in.pdf"));
        QCOMPARE(folderEntries(), before);
    }

    void unusableInput_data() {
        QTest::addColumn<QString>("toolkit");
        QTest::addColumn<QByteArray>("content");  // "-" for no file at all
        for (const QString& toolkit : {ourToolkit(), kJavaPdftk}) {
            const QByteArray name = toolkit == kJavaPdftk ? "pdftk-java" : "ours";
            QTest::newRow(name + ", damaged")
                << toolkit << QByteArray("%PDF-1.4\n\x01\x02 garbage << /Ty");
            QTest::newRow(name + ", not a PDF") << toolkit << QByteArray("Hello, world.\n");
            QTest::newRow(name + ", empty") << toolkit << QByteArray();
            QTest::newRow(name + ", missing") << toolkit << QByteArray("-");
        }
    }
    void unusableInput() {
        QFETCH(QString, toolkit);
        QFETCH(QByteArray, content);
        requireToolkit(toolkit);
        const QString in = path("in.pdf");
        if (content != "-") {
            writeFile(in, content);
        }
        // Taken before update() writes info.txt, so that file is the only entry allowed to be
        // added.
        const QStringList before = folderEntries();
        const Run r = update(toolkit, in, {{"Title", "x"}}, path("out.pdf"));
        expectOneLineError(toolkit, r, in);
        QCOMPARE(folderEntries(), before + QStringList{"info.txt"});
        // A failed dump to a named file must not leave that file behind either.
        const Run dump = run(toolkit, {in, "dumpdata", "output", path("result.txt")});
        QVERIFY(dump.status != 0);
        QVERIFY(!QFileInfo::exists(path("result.txt")));
    }

    void unwritableOutput_data() {
        toolkitRows("where", {{"missing folder", "missing"},
                              {"under a file", "file"},
                              {"read-only folder", "readonly"}});
    }
    void unwritableOutput() {
        QFETCH(QString, toolkit);
        QFETCH(QString, where);
        requireToolkit(toolkit);
        prepare("x");
        QString out;
        std::function<void()> asUser;
        if (where == "missing") {
            // Two ways the output's folder cannot exist: a missing folder, and a path that treats
            // the regular file in.pdf as a folder.
            out = path("no such folder/out.pdf");
        } else if (where == "file") {
            out = path("in.pdf/out.pdf");
        } else {
            QVERIFY(QDir(dir_->path()).mkdir("ro"));
            out = path("ro/out.pdf");
            // Root passes permission checks, so as root the folder is given to nobody and the run
            // drops to that user; otherwise the folder is ours and the mode alone blocks writing.
            if (::geteuid() == 0) {
                // Root writes anywhere: the folder is read-only to the unprivileged user who
                // owns it, and the run is that user's.
                const passwd* nobody = ::getpwnam("nobody");
                if (!nobody) {
                    QSKIP("running as root, with no unprivileged user to run as");
                }
                asUser = runAs(*nobody, path("ro"));
                QVERIFY(asUser);
            }
            // Mode 0505: the owner and others can list and enter the folder but not create entries
            // in it.
            QFile::setPermissions(path("ro"), QFile::ReadOwner | QFile::ExeOwner |
                                                  QFile::ReadOther | QFile::ExeOther);
        }
        const Run r = run(toolkit, updateArgs(out), {}, asUser);
        expectOneLineError(toolkit, r, out);
        // Whatever the reason for failing, no output exists afterwards.
        QVERIFY(!QFileInfo::exists(out));
        if (where == "readonly") {
            if (toolkit == ourToolkit()) {
                // The system's message for EACCES must reach our one-line error.
                QVERIFY2(r.err.contains("Permission denied"), r.err.constData());
            }
            // Nothing, not even a temporary, may be left in the read-only folder.
            QVERIFY(
                QDir(path("ro")).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
        }
    }

    // The program reserves its output name with an empty hidden file made beforehand; older
    // runs left a stale FILE2. Either way the whole result takes the name, and nothing else stays.
    void existingOutputReplaced_data() {
        // The stale row has content in the output; the reserved row is an empty hidden file.
        toolkitRows("existing", {{"stale output", "in.pdf2"}, {"reserved name", ".in.pdf.Qx7a2B"}});
    }
    void existingOutputReplaced() {
        QFETCH(QString, toolkit);
        QFETCH(QString, existing);
        requireToolkit(toolkit);
        QVERIFY(TestPdf::write(path("in.pdf"), recipeWith({{"Title", "t"}}, 3)));
        const QString out = path(existing);
        writeFile(out, existing == "in.pdf2" ? "stale output from an earlier run" : "");
        // Owner read and write only, so the existing file's own mode is not what lets the output
        // be replaced.
        QFile::setPermissions(out, QFile::ReadOwner | QFile::WriteOwner);
        QCOMPARE(update(toolkit, path("in.pdf"), {{"Title", "Fresh"}}, out).status, 0);
        QCOMPARE(TestPdf::readInfo(out).value("Title"), QStringLiteral("Fresh"));
        QCOMPARE(TestPdf::pageCount(out), 3);
        QVERIFY(!TestPdf::structure(out).warnings);
        // Exactly these three entries: the result took the existing name and no temporary or
        // second copy stayed.
        QStringList expected = {existing, "in.pdf", "info.txt"};
        expected.sort();
        QCOMPARE(folderEntries(), expected);
        if (toolkit == ourToolkit()) {
            // We never ask, so do_ask means: leave an existing file alone.
            const QByteArray kept = TestPdf::readBytes(out);
            // With do_ask and an existing output, ours must fail and leave the output's bytes
            // alone.
            const Run r = run(toolkit, {path("in.pdf"), "update_info", path("info.txt"), "output",
                                        out, "do_ask"});
            expectOneLineError(toolkit, r, out);
            QCOMPARE(TestPdf::readBytes(out), kept);
        }
    }

    // Ours changes the fields and nothing else about the file.
    void keepsStructure_data() {
        QTest::addColumn<bool>("linearize");
        QTest::addColumn<bool>("objectStreams");
        QTest::newRow("plain") << false << false;
        QTest::newRow("object streams") << false << true;
        QTest::newRow("linearized") << true << false;
        QTest::newRow("linearized, object streams") << true << true;
    }
    void keepsStructure() {
        QFETCH(bool, linearize);
        QFETCH(bool, objectStreams);
        TestPdf::Recipe recipe = recipeWith({{"Title", "t"}}, 5);
        // Uncompressed streams keep "(Page 5) Tj" readable in the input, which the check near the
        // end looks for in the output.
        recipe.compressStreams = false;
        recipe.linearize = linearize;
        recipe.objectStreams = objectStreams;
        QVERIFY(TestPdf::write(path("in.pdf"), recipe));
        // A mode of 0640, which the output must carry too.
        QFile::setPermissions(path("in.pdf"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
        QCOMPARE(update(ourToolkit(), path("in.pdf"), {{"Title", "New"}}, path("out.pdf")).status,
                 0);
        const TestPdf::Structure s = TestPdf::structure(path("out.pdf"));
        // The append-only update keeps a linearized file valid, no longer linearized.
        const bool rewritten = qEnvironmentVariableIntValue("QUILLSET_PDFTK_FULL_REWRITE") == 1;
        QCOMPARE(s.linearized, linearize && rewritten);
        QCOMPARE(s.objectStreams, objectStreams);
        // However the input held /Info, the output holds it as an indirect object.
        QVERIFY(s.infoIndirect);
        QVERIFY(!s.warnings);
        QCOMPARE(TestPdf::pageCount(path("out.pdf")), 5);
        // Unfiltered content streams are not compressed on the way through.
        QVERIFY(TestPdf::readBytes(path("out.pdf")).contains("(Page 5) Tj"));
        QCOMPARE(QFileInfo(path("out.pdf")).permissions(), QFileInfo(path("in.pdf")).permissions());
        // No temporary or other entry may be left beside the output.
        QCOMPARE(folderEntries(), QStringList({"in.pdf", "info.txt", "out.pdf"}));
    }

    void noTraceOfOldValues_data() {
        QTest::addColumn<QString>("shape");
        QTest::newRow("earlier revision") << "revision";
        QTest::newRow("direct /Info") << "direct";
        QTest::newRow("/Info not a dictionary") << "notDictionary";
        QTest::newRow("duplicate keys") << "duplicates";
    }
    void noTraceOfOldValues() {
        QFETCH(QString, shape);
        const QString in = path("in.pdf");
        QList<QByteArray> objects = minimalObjects();
        if (shape == "revision") {
            // An older revision with "Ancient Title" and a newer one with "Previous Title"; the
            // compare confirms the newest revision is the one read.
            QVERIFY(TestPdf::write(in, recipeWith({{"Title", "Ancient Title"}, {"Author", "Au"}})));
            TestPdf::appendInfoRevision(in, "<< /Title (Previous Title) /Author (Au) >>");
            QCOMPARE(TestPdf::readInfo(in).value("Title"), QStringLiteral("Previous Title"));
        } else if (shape == "direct") {
            // The last argument is the trailer's contents, here with /Info given as a dictionary
            // inside the trailer.
            QVERIFY(TestPdf::writeRaw(
                in, objects, "/Root 1 0 R /Info << /Title (Direct Title) /Author (Au) >>"));
        } else if (shape == "notDictionary") {
            // Object 4 is a string, not a dictionary, so there is no Author to keep in this row.
            objects.append("(Stray Title)");
            QVERIFY(TestPdf::writeRaw(in, objects, "/Root 1 0 R /Info 4 0 R"));
        } else {
            // The same key twice in one dictionary.
            objects.append("<< /Title (First Title) /Title (Second) /Author (Au) >>");
            QVERIFY(TestPdf::writeRaw(in, objects, "/Root 1 0 R /Info 4 0 R"));
        }
        QCOMPARE(update(ourToolkit(), in, {{"Title", "Fresh"}}, path("out.pdf")).status, 0);

        const QByteArray bytes = TestPdf::readBytes(path("out.pdf"));
        // None of the old titles may stay anywhere in the output's bytes, not even in an earlier
        // revision or an unreferenced object.
        for (const char* old : {"Ancient", "Previous", "Direct Title", "Stray", "First Title"}) {
            QVERIFY2(!bytes.contains(old), old);
        }
        QVERIFY(TestPdf::structure(path("out.pdf")).infoIndirect);
        const auto info = TestPdf::readInfo(path("out.pdf"));
        QCOMPARE(info.value("Title"), QStringLiteral("Fresh"));
        // Author is kept in every shape where the old /Info was a dictionary.
        if (shape != "notDictionary") {
            QCOMPARE(info.value("Author"), QStringLiteral("Au"));
        }
    }

    // A key given twice in the PDF and not touched by the update keeps its later value, "Second".
    void duplicateKeyInPdfLastWins() {
        QList<QByteArray> objects = minimalObjects();
        objects.append("<< /Title (First) /Title (Second) >>");
        QVERIFY(TestPdf::writeRaw(path("in.pdf"), objects, "/Root 1 0 R /Info 4 0 R"));
        QCOMPARE(update(ourToolkit(), path("in.pdf"), {{"Author", "A"}}, path("out.pdf")).status,
                 0);
        QCOMPARE(TestPdf::readInfo(path("out.pdf")).value("Title"), QStringLiteral("Second"));
    }

    void repairedFileIsWrittenRepaired() {
        QVERIFY(TestPdf::write(path("in.pdf"), recipeWith({{"Title", "t"}}, 3)));
        // The input now reads only with warnings; the output must read with none.
        TestPdf::breakStartxref(path("in.pdf"));
        QVERIFY(TestPdf::structure(path("in.pdf")).warnings);
        QCOMPARE(
            update(ourToolkit(), path("in.pdf"), {{"Title", "Mended"}}, path("out.pdf")).status, 0);
        QVERIFY(!TestPdf::structure(path("out.pdf")).warnings);
        QCOMPARE(TestPdf::pageCount(path("out.pdf")), 3);
        QCOMPARE(TestPdf::readInfo(path("out.pdf")).value("Title"), QStringLiteral("Mended"));
    }

    // A run that fails half-way, or whose writes the system reports done but stored only in
    // part, fails: an earlier output keeps its bytes and no file of its own stays.
    void failedWriteKeepsTheEarlierOutput_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("file-size limit, update") << "limit";
        QTest::newRow("file-size limit, dump") << "dump";
        QTest::newRow("writes silently cut short") << "drop";
        QTest::newRow("sync fails") << "sync";
    }
    void failedWriteKeepsTheEarlierOutput() {
        QFETCH(QString, how);
        prepare("Too big", 60);
        // The input must exceed 8192 bytes, twice the 4096-byte limit of the "limit" row, so the
        // update runs into the limit part-way through writing.
        QVERIFY(QFileInfo(path("in.pdf")).size() > 8192);
        const QByteArray old = "an earlier output, which must survive";
        writeFile(path("out.pdf"), old);
        const QStringList before = folderEntries();
        // File-size limits: 64 bytes for the dump, 4096 for the update, none for the shim rows.
        const rlim_t limit = how == "dump" ? 64 : how == "limit" ? 4096 : RLIM_INFINITY;
        const Run r = run(
            ourToolkit(),
            how == "dump" ? QStringList{path("in.pdf"), "dumpdata", "output", path("out.pdf")}
                          : updateArgs(path("out.pdf")),
            {},
            [limit] {
                // Soft and hard limits are both set, in the child only, so this test process can
                // still write freely. Going past the limit fails the write with EFBIG, the "File
                // too large" the test expects.
                const rlimit l{limit, limit};
                ::setrlimit(RLIMIT_FSIZE, &l);
            },
            how == "drop"   ? shimEnvironment({"SHIM_DROP=1"})
            : how == "sync" ? shimEnvironment({"SHIM_SYNC_FAILS=1"})
                            : QStringList());
        // Checked after the run, because only the log shows whether the shim was preloaded.
        if ((how == "drop" || how == "sync") && !shimLoaded()) {
            QSKIP("the system-call shim cannot be preloaded here");
        }
        expectOneLineError(ourToolkit(), r, path("out.pdf"));
        // The toolkit must report the failure with exit status 1, not be ended by a signal.
        QCOMPARE(r.status, 1);
        // For the drop row any message passes: contains() of an empty array is always true.
        QVERIFY2(r.err.contains(how == "drop"   ? ""
                                : how == "sync" ? "Input/output error"
                                                : "File too large"),
                 r.err.constData());
        QCOMPARE(folderEntries(), before);
        QCOMPARE(TestPdf::readBytes(path("out.pdf")), old);
    }

    // A full disk, made with a tiny tmpfs in a private mount namespace.
    void fullDisk() {
        prepare("No room", 100);
        QVERIFY(QDir(dir_->path()).mkdir("tiny"));
        // $1 is the tiny folder, $2 the toolkit, $3 the input, $4 the info file; exit 99 marks a
        // failed mount, and the script otherwise exits 0, so the toolkit's status arrives as
        // "status=N" on standard output.
        const QString script =
            "mount -t tmpfs -o size=8k tmpfs \"$1\" || exit 99; echo old > \"$1/out.pdf\"; "
            "\"$2\" \"$3\" update_info \"$4\" output \"$1/out.pdf\" dont_ask; "
            "echo \"status=$?\"; ls -A \"$1\"; cat \"$1/out.pdf\"; exit 0";
        // unshare -r maps the caller to root in a new user namespace and -m gives a new mount
        // namespace, so the mount needs no real privilege and is gone when the shell ends; the
        // "sh" after the script becomes $0.
        const Run r = run("unshare", {"-rm", "sh", "-c", script, "sh", path("tiny"), ourToolkit(),
                                      path("in.pdf"), path("info.txt")});
        // A nonzero status means the namespace or the mount could not be made here, not a toolkit
        // result.
        if (r.status != 0) {
            QSKIP(qPrintable("cannot mount a small tmpfs here: " + QString::fromUtf8(r.err)));
        }
        // Failed, the earlier output alone in the folder, with its old bytes.
        QCOMPARE(r.out, QByteArray("status=1\nout.pdf\nold\n"));
        // Exactly one line on standard error, carrying the system's message for ENOSPC.
        QVERIFY2(r.err.contains("No space left on device"), r.err.constData());
        QCOMPARE(r.err.count('\n'), 1);
    }

    // Every entity the info reader decodes, against what the person who typed it means;
    // anything else stays as typed, and nothing is decoded twice.
    void entitiesDecoded() {
        // Each pair is what was typed and what must arrive: "&&amp;" keeps the stray '&',
        // "&amp;lt;" is decoded once to "&lt;", and leading zeros are accepted, as in "&#000065;".
        QList<QPair<QString, QString>> cases = {
            {"&amp;", "&"},       {"&lt;", "<"},         {"&gt;", ">"},      {"&quot;", "\""},
            {"&apos;", "'"},      {"&#65;", "A"},        {"&#000065;", "A"}, {"&#x41;", "A"},
            {"&#X263a;", "☺"},    {"&#128512;", "😀"},    {"&#x1F600;", "😀"}, {"&&amp;", "&&"},
            {"&amp;lt;", "&lt;"}, {"&#38;#65;", "&#65;"}};
        // Each of these must arrive unchanged: an upper-case name, a missing ';', an unknown name,
        // no digits, code point 0, a surrogate, one past U+10FFFF, and ten digits where
        // "&#000065;" has six.
        for (const char* typed : {"&AMP;", "&amp", "&bogus;", "&#65", "&#;", "&#x;", "&#xG1;",
                                  "&#0;", "&#xD800;", "&#x110000;", "&#0000000065;", "a & b;"}) {
            cases.emplaceBack(typed, typed);
        }
        // Each case gets its own key E0, E1, ... so one update checks them all.
        Fields fields;
        for (qsizetype i = 0; i < cases.size(); ++i) {
            fields.append({"E" + QString::number(i), cases[i].first});
        }
        QVERIFY(TestPdf::write(path("in.pdf"), recipeWith({{"Title", "t"}})));
        QCOMPARE(update(ourToolkit(), path("in.pdf"), fields, path("out.pdf")).status, 0);
        const auto info = TestPdf::readInfo(path("out.pdf"));
        for (qsizetype i = 0; i < cases.size(); ++i) {
            const QString got = info.value("E" + QString::number(i));
            // On failure the message shows what was typed and what came back.
            QVERIFY2(got == cases[i].second, qPrintable(cases[i].first + " gave " + got));
        }
    }

    // A password typed in UTF-8 opens a file whose writer stored it in the PDF's own encoding,
    // as qpdf's command line does for RC4 and AES-128.
    void nonAsciiPasswordFromQpdf_data() {
        QTest::addColumn<QString>("toolkit");
        // The aes column is passed as qpdf's --use-aes value: "n" for RC4, "y" for AES.
        QTest::addColumn<QString>("aes");
        QTest::addColumn<int>("revision");
        for (const QString& toolkit : {ourToolkit(), kJavaPdftk}) {
            const QByteArray name = toolkit == kJavaPdftk ? "pdftk-java" : "ours";
            QTest::newRow(name + ", RC4-128") << toolkit << "n" << 3;
            QTest::newRow(name + ", AES-128") << toolkit << "y" << 4;
        }
    }
    void nonAsciiPasswordFromQpdf() {
        QFETCH(QString, toolkit);
        QFETCH(QString, aes);
        QFETCH(int, revision);
        requireToolkit(toolkit);
        const QString qpdf = QStandardPaths::findExecutable("qpdf");
        if (qpdf.isEmpty()) {
            QSKIP("qpdf is not installed");
        }
        const QString password = "pässwörd 1";
        QVERIFY(TestPdf::write(path("plain.pdf"),
                               recipeWith({{"Title", "Locked"}, {"Author", "Kept"}}, 2)));
        // The user password is the non-ASCII one and the owner password "owner", with a 128-bit
        // key; --allow-weak-crypto lets qpdf write the RC4 row.
        QCOMPARE(run(qpdf, {"--allow-weak-crypto", "--encrypt", password, "owner", "128",
                            "--use-aes=" + aes, "--", path("plain.pdf"), path("in.pdf")})
                     .status,
                 0);
        writeFile(path("info.txt"), infoText({{"Title", "Opened"}}));
        // The password is piped in as UTF-8 with a final line break, the program's form.
        const Run r = run(toolkit,
                          {"A=" + path("in.pdf"), "input_pw", "A=PROMPT", "update_info",
                           path("info.txt"), "output", path("out.pdf"), "dont_ask"},
                          password.toUtf8() + "\n");
        QVERIFY2(r.status == 0, r.err.constData());
        // Read back by qpdf, which encodes the password as the file's writer did.
        if (toolkit == ourToolkit()) {  // pdftk-java drops the encryption
            const Run shown =
                run(qpdf, {"--show-encryption", "--password=" + password, path("out.pdf")});
            QVERIFY2(shown.out.contains("R = " + QByteArray::number(revision)),
                     shown.out.constData());
        }
        // qpdf decrypts the output into check.pdf, which is then read without a password.
        QCOMPARE(
            run(qpdf, {"--decrypt", "--password=" + password, path("out.pdf"), path("check.pdf")})
                .status,
            0);
        const auto info = TestPdf::readInfo(path("check.pdf"));
        QCOMPARE(info.value("Title"), QStringLiteral("Opened"));
        QCOMPARE(info.value("Author"), QStringLiteral("Kept"));
    }

    // The output's bytes reach the disk before it takes the target's name, so a crash never
    // leaves a named but partial file; until then it is owner-only, and it takes the input's
    // mode and ACL just before the rename, so a user the ACL shuts out never reads it, nor
    // the output's group when it is not the input's.
    void outputOnDiskBeforeItTakesTheName_data() {
        QTest::addColumn<bool>("otherGroup");
        QTest::newRow("the input's group") << false;
        QTest::newRow("another group") << true;
    }
    void outputOnDiskBeforeItTakesTheName() {
        QFETCH(bool, otherGroup);
        prepare("Durable", 3);
        const QByteArray in = QFile::encodeName(path("in.pdf"));
        ::chmod(in.constData(), 0664);
        if (otherGroup) {
            // As root nobody's group; else one of ours that a new file does not take.
            gid_t groups[64];
            // At most 64 supplementary groups are read; as root the fixed gid is used, otherwise
            // the first group that differs from the effective gid.
            const int count = ::getgroups(64, groups);
            gid_t other = ::geteuid() == 0 ? 65534 : ::getegid();
            for (int i = 0; i < count && other == ::getegid(); ++i) {
                other = groups[i];
            }
            // uid_t(-1) leaves the owner unchanged and sets only the group.
            QVERIFY2(other != ::getegid() && ::chown(in.constData(), uid_t(-1), other) == 0,
                     "the input cannot be given another group");
        }
        // setfacl may be missing or the file system may lack ACLs; acl stays false then and the
        // ACL check below is skipped.
        const bool acl = QProcess::execute("setfacl", {"-m", "u:nobody:---", path("in.pdf")}) == 0;
        const Run r = run(ourToolkit(), updateArgs(path("out.pdf")), {}, {}, shimEnvironment());
        QVERIFY2(r.status == 0, r.err.constData());
        const QStringList calls = shimCalls();
        if (!shimLoaded()) {
            QSKIP("the system-call shim cannot be preloaded here");
        }
        // A rename line is "rename <from> <to>": the target's path is matched at the end, and
        // mid(7) skips "rename " to reach the temporary name.
        const QString outName = " " + path("out.pdf");
        const auto renamed = std::find_if(calls.begin(), calls.end(), [&](const QString& call) {
            return call.startsWith("rename ") && call.endsWith(outName);
        });
        QVERIFY2(renamed != calls.end(), qPrintable("never renamed: " + calls.join(" | ")));
        const QString temp = QFileInfo(renamed->chopped(outName.size()).mid(7)).fileName();
        // Some fsync or fdatasync of the temporary must come before the rename.
        const bool synced = std::any_of(calls.begin(), renamed, [&](const QString& call) {
            return (call.startsWith("fsync ") || call.startsWith("fdatasync ")) &&
                   QFileInfo(call.section(' ', 1)).fileName() == temp;
        });
        QVERIFY2(synced, qPrintable("not synced before its rename: " + calls.join(" | ")));
        // section(' ', 1, 1) is the path after "fchmod "; the temporary's mode must be changed
        // before the rename.
        const auto opened = std::find_if(calls.begin(), renamed, [&](const QString& call) {
            return call.startsWith("fchmod ") &&
                   QFileInfo(call.section(' ', 1, 1)).fileName() == temp;
        });
        // No sync may fall between that fchmod and the rename, so the mode is opened up only after
        // the data is on disk.
        QVERIFY2(opened != renamed && std::none_of(opened, renamed,
                                                   [&](const QString& call) {
                                                       return call.startsWith("fsync ") ||
                                                              call.startsWith("fdatasync ");
                                                   }),
                 qPrintable("opened up before it was done: " + calls.join(" | ")));
        struct stat input {};
        struct stat output {};
        QVERIFY(::stat(in.constData(), &input) == 0 &&
                ::stat(QFile::encodeName(path("out.pdf")).constData(), &output) == 0);
        // With another group the group bits must be cleared: an input of 0664 gives 0604.
        QCOMPARE(output.st_mode & 0777, input.st_mode & (otherGroup ? 0707 : 0777));
        if (acl) {
            QProcess get;
            get.start("getfacl", {"-c", path("out.pdf")});
            QVERIFY(get.waitForFinished());
            QVERIFY(get.readAllStandardOutput().contains("user:nobody:---"));
        }
        QCOMPARE(TestPdf::readInfo(path("out.pdf")).value("Title"), QStringLiteral("Durable"));
    }

    // Ended by a signal half-way through writing (Ctrl-C, a closed terminal, the program
    // stopping it, or the program itself dying): nothing of ours stays, an earlier output keeps
    // its bytes, and a name the program reserved for the run is removed only when the program
    // is gone and so cannot remove it itself.
    void interruptedRun_data() {
        QTest::addColumn<int>("sig");  // 0: the program that started the run dies
        QTest::addColumn<bool>("reserved");
        QTest::addColumn<bool>("outputStays");
        QTest::newRow("SIGTERM, reserved name") << int(SIGTERM) << true << true;
        QTest::newRow("SIGINT, earlier output") << int(SIGINT) << false << true;
        QTest::newRow("SIGHUP, earlier output") << int(SIGHUP) << false << true;
        QTest::newRow("program dies, reserved name") << 0 << true << false;
        QTest::newRow("program dies, earlier output") << 0 << false << true;
    }
    void interruptedRun() {
        QFETCH(int, sig);
        QFETCH(bool, reserved);
        QFETCH(bool, outputStays);
        prepare("Never", 3);
        // Either a reserved hidden name, left empty, or an earlier output with content.
        const QString out = path(reserved ? ".in.pdf.Rz81Qa" : "in.pdf2");
        const QByteArray old = reserved ? "" : "an earlier output";
        writeFile(out, old);
        // Kept in logs_, outside dir_, so the marker never shows up in folderEntries.
        const QString marker = logs_->filePath("writing");
        // Signalled directly, or run by a stand-in for the program, which has its toolkit sent
        // SIGTERM when it ends, as the program does; the orphan becomes this test's child.
        QProcess program;
        program.setEnvironment(QProcess::systemEnvironment() +
                               shimEnvironment({"SHIM_PAUSE=" + marker}));
        ::prctl(PR_SET_CHILD_SUBREAPER, 1);
        if (sig) {
            program.start(ourToolkit(), updateArgs(out));
        } else {
            // The shell starts the toolkit in the background under setpriv --pdeathsig TERM, so it
            // gets SIGTERM when the shell dies, prints its pid and waits.
            program.start(
                "sh", QStringList{"-c", R"(setpriv --pdeathsig TERM "$@" & echo $!; wait)", "sh",
                                  ourToolkit()} +
                          updateArgs(out));
            QVERIFY(program.waitForReadyRead(30000));
        }
        // The toolkit's pid: the started process itself, or the one the shell printed.
        const pid_t toolkit = sig ? program.processId() : program.readLine().trimmed().toInt();
        // Waits until the marker has content, meaning writing has begun, or until the program has
        // already ended.
        QVERIFY(QTest::qWaitFor(
            [&] { return QFileInfo(marker).size() > 0 || program.state() == QProcess::NotRunning; },
            30000));
        // Direct rows send the row's signal to the toolkit; the program-dies rows SIGKILL the
        // shell, which leaves the toolkit to its death signal.
        QVERIFY(signalOwnChild(sig ? toolkit : pid_t(program.processId()), sig ? sig : SIGKILL));
        QVERIFY(program.waitForFinished(30000));
        // The orphaned toolkit is this process's child now and is reaped here.
        if (!sig && toolkit > 0) {
            ::waitpid(toolkit, nullptr, 0);
        }
        ::prctl(PR_SET_CHILD_SUBREAPER, 0);
        if (!shimLoaded()) {
            QSKIP("the system-call shim cannot be preloaded here");
        }
        // An empty marker would mean the signal came before writing started, which this test does
        // not cover.
        QVERIFY(QFileInfo(marker).size() > 0);
        QStringList expected = {"in.pdf", "info.txt"};
        // The output is expected to go only in the row where the program dies holding a reserved
        // name.
        if (outputStays) {
            expected.append(QFileInfo(out).fileName());
        }
        expected.sort();
        QCOMPARE(folderEntries(), expected);
        if (outputStays) {
            QCOMPARE(TestPdf::readBytes(out), old);
        }
    }

    // A device or a fifo given as the output is refused, never replaced by a regular file.
    void specialFileOutputRefused_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("dump");
        QTest::newRow("update to a device") << "device" << false;
        QTest::newRow("update to a fifo") << "fifo" << false;
        QTest::newRow("dump to a fifo") << "fifo" << true;
    }
    void specialFileOutputRefused() {
        QFETCH(QString, target);
        QFETCH(bool, dump);
        prepare("Lost");
        // Never the system's own /dev/null: a faulty toolkit would replace it.
        const QString out = path(target);
        const QByteArray name = QFile::encodeName(out);
        if (target == "fifo") {
            QCOMPARE(::mkfifo(name.constData(), 0600), 0);
        } else if (::mknod(name.constData(), S_IFCHR | 0600, makedev(1, 3)) != 0) {
            QSKIP("cannot make a device node here (a null device, as /dev/null is)");
        }
        // lstat reports the node itself, never what a symbolic link would point to.
        const auto typeOf = [&] {
            struct stat st = {};
            ::lstat(name.constData(), &st);
            return st.st_mode & S_IFMT;
        };
        const mode_t type = typeOf();
        const QStringList before = folderEntries();
        const Run r =
            run(ourToolkit(),
                dump ? QStringList{path("in.pdf"), "dumpdata", "output", out} : updateArgs(out));
        expectOneLineError(ourToolkit(), r, out);
        // The node must keep its type: it was neither replaced by a regular file nor removed.
        QCOMPARE(typeOf(), type);
        QCOMPARE(folderEntries(), before);
    }

    // libqpdf reads an object nested past its limit as null: the full rewrite refuses such a
    // file rather than write it without the object; the append-only update keeps it as it is.
    void deeplyNestedObject_data() {
        QTest::addColumn<int>("depth");
        QTest::newRow("400 levels, kept") << 400;
        QTest::newRow("600 levels, refused") << 600;
    }
    void deeplyNestedObject() {
        QFETCH(int, depth);
        QList<QByteArray> objects = minimalObjects();
        // The page refers to object 4, so the nested array is reachable from the page tree.
        objects[2] = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Deep 4 0 R >>";
        // depth '[' characters, "(core)", then depth ']': 400 gives 400 nested arrays around one
        // string.
        objects.append(QByteArray(depth, '[') + "(core)" + QByteArray(depth, ']'));
        QVERIFY(TestPdf::writeRaw(path("in.pdf"), objects, "/Root 1 0 R"));
        const Run r = update(ourToolkit(), path("in.pdf"), {{"Title", "t"}}, path("out.pdf"));
        // Refused only past 500 levels and only with QUILLSET_PDFTK_FULL_REWRITE set; every other
        // case must succeed and keep the string and at least depth '[' characters.
        if (depth > 500 && qEnvironmentVariableIsSet("QUILLSET_PDFTK_FULL_REWRITE")) {
            expectOneLineError(ourToolkit(), r, path("out.pdf"));
            QVERIFY2(r.err.contains("nested too deeply"), r.err.constData());
            QCOMPARE(folderEntries(), QStringList({"in.pdf", "info.txt"}));
        } else {
            QVERIFY2(r.status == 0, r.err.constData());
            const QByteArray bytes = TestPdf::readBytes(path("out.pdf"));
            QVERIFY(bytes.contains("(core)"));
            QVERIFY(bytes.count('[') >= depth);
        }
    }
};

// QTEST_GUILESS_MAIN builds main() with a QCoreApplication, so the tests run without a display.
QTEST_GUILESS_MAIN(TestPdftkContract)
#include "TestPdftkContract.moc"
