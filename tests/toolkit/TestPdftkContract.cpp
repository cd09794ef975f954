// The toolkit contract, run against our pdftk and, where installed, Debian's pdftk-java, which
// the program's command lines and info files must also work with.
#include "TestPdf.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>
#include <unistd.h>

#include <functional>

namespace {

const QString kJavaPdftk = QStringLiteral("/usr/bin/pdftk");

using Fields = QList<QPair<QString, QString>>;

struct Run {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

QString ourToolkit() {
    return qEnvironmentVariable("QUILLSET_PDFTK");
}

// The info text as the program writes it: CR LF line ends, one more CR LF at the end.
QByteArray infoText(const Fields& fields, bool infoBegin = true) {
    QByteArray text;
    for (const auto& [key, value] : fields) {
        if (infoBegin) {
            text += "InfoBegin\r\n";
        }
        text += "InfoKey: " + key.toUtf8() + "\r\nInfoValue: " + value.toUtf8() + "\r\n";
    }
    return text + "\r\n";
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

TestPdf::Recipe recipeWith(const QMap<QString, QString>& info, int pages = 1) {
    TestPdf::Recipe recipe;
    recipe.info = info;
    recipe.pages = pages;
    return recipe;
}

// Catalog, page tree and one page, for files written verbatim.
QList<QByteArray> minimalObjects() {
    return {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>"};
}

}  // namespace

class TestPdftkContract : public QObject {
    Q_OBJECT

    QScopedPointer<QTemporaryDir> dir_;

    QString path(const QString& name) const { return dir_->filePath(name); }

    QStringList folderEntries() const {
        return QDir(dir_->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    Run run(const QString& toolkit, const QStringList& args, const QByteArray& input = {},
            const std::function<void()>& inChild = {}) {
        QProcess process;
        if (inChild) {
            process.setChildProcessModifier(inChild);
        }
        process.start(toolkit, args);
        if (!process.waitForStarted()) {
            return {};
        }
        process.write(input);
        process.closeWriteChannel();
        process.waitForFinished(60000);
        Run result;
        result.status =
            process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -process.error();
        result.out = process.readAllStandardOutput();
        result.err = process.readAllStandardError();
        return result;
    }

    Run update(const QString& toolkit, const QString& in, const Fields& fields, const QString& out,
               bool infoBegin = true) {
        writeFile(path("info.txt"), infoText(fields, infoBegin));
        return run(toolkit, {in, "update_info", path("info.txt"), "output", out, "dont_ask"});
    }

    // Our toolkit's failures are one line on standard error naming the file.
    void expectOneLineError(const QString& toolkit, const Run& r, const QString& file) {
        QVERIFY(r.status != 0);
        if (toolkit == ourToolkit()) {
            QCOMPARE(r.err.count('\n'), 1);
            QVERIFY2(r.err.contains(file.toUtf8()), r.err.constData());
        }
    }

    static void toolkitRows() {
        QTest::addColumn<QString>("toolkit");
        QTest::newRow("ours") << ourToolkit();
        QTest::newRow("pdftk-java") << kJavaPdftk;
    }

    static void requireToolkit(const QString& toolkit) {
        if (!QFileInfo::exists(toolkit)) {
            QSKIP(qPrintable(toolkit + " is not installed"));
        }
    }

private slots:
    void initTestCase() { QVERIFY2(QFileInfo::exists(ourToolkit()), "QUILLSET_PDFTK not set"); }

    void init() {
        dir_.reset(new QTemporaryDir);
        QVERIFY(dir_->isValid());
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
        const Run r = run(toolkit, {in, "dump_data_utf8", "output", path("result.txt")});
        QCOMPARE(r.status, 0);
        const QByteArray dump = TestPdf::readBytes(path("result.txt"));
        QStringList lines = QString::fromUtf8(dump).split('\n');
        for (QString& line : lines) {
            if (line.endsWith('\r')) {
                line.chop(1);
            }
        }
        const auto valueOf = [&](const QString& key) {
            const qsizetype at = lines.indexOf("InfoKey: " + key);
            return at >= 0 && at + 1 < lines.size() ? lines[at + 1] : QStringLiteral("<missing>");
        };
        QCOMPARE(valueOf("Title"), QStringLiteral("InfoValue: Known Title"));
        QCOMPARE(valueOf("Author"), QStringLiteral("InfoValue: Ann Author"));
        QCOMPARE(valueOf("Subject"), QStringLiteral("InfoValue: Zürich – 東京"));
        QVERIFY(lines.contains("NumberOfPages: 3"));
        QCOMPARE(lines.filter(QRegularExpression("^PdfID0: [0-9a-f]{32}$")).size(), 1);

        if (toolkit == ourToolkit()) {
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
            // Nothing is left behind when the dump cannot be written.
            QVERIFY(run(toolkit, {in, "dumpdata", "output", path("none/result.txt")}).status != 0);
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
        const QString in = path("a file – ü.pdf");
        QVERIFY(TestPdf::write(in, recipeWith({{"Title", "Old"}, {"Company", "Keep Me Ltd"}}, 4)));
        const QByteArray before = TestPdf::readBytes(in);
        const Fields fields = {{"Title", "New Title"},
                               {"Subject", "New Subject"},
                               {"Author", "New Author"},
                               {"Keywords", "one, two"},
                               {"Creator", "New Creator"},
                               {"Producer", "New Producer"},
                               {"CreationDate", "D:20240102030405+01'00'"},
                               {"ModDate", "D:20250607080910Z"}};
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

    // Ours reads any info text a person or another program may have left.
    void infoTextVariants() {
        QVERIFY(TestPdf::write(path("in.pdf"), recipeWith({{"Title", "plain"}})));
        writeFile(path("info.txt"),
                  "\xEF\xBB\xBFInfoKey: Title\nInfoValue: Caf\xE9 \x80 ok\n"  // BOM, LF, cp1252
                  "InfoKey: Orphan\n"                                         // no value: skipped
                  "InfoKey: Author\r\nInfoValue:first\r\n"
                  "InfoKey: Author\r\nInfoValue:  last wins \r\n"
                  "NumberOfPages: 7\r\n");
        QCOMPARE(run(ourToolkit(), {path("in.pdf"), "update_info_utf8", path("info.txt"), "output",
                                    path("out.pdf")})
                     .status,
                 0);
        const auto info = TestPdf::readInfo(path("out.pdf"));
        QCOMPARE(info.value("Title"), QStringLiteral("Café € ok"));
        QCOMPARE(info.value("Author"), QStringLiteral(" last wins "));
        QVERIFY(!info.contains("Orphan"));
        QCOMPARE(TestPdf::pageCount(path("out.pdf")), 1);
    }

    void password_data() {
        QTest::addColumn<QString>("toolkit");
        QTest::addColumn<TestPdf::Encryption>("encryption");
        QTest::addColumn<int>("revision");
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
        const auto info = TestPdf::readInfo(path("out.pdf"), recipe.userPassword);
        QCOMPARE(info.value("Title"), QStringLiteral("Secret new"));
        QCOMPARE(info.value("Author"), QStringLiteral("Kept"));
        QCOMPARE(TestPdf::pageCount(path("out.pdf"), recipe.userPassword), 2);
        if (toolkit == ourToolkit()) {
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
        QCOMPARE(run(ourToolkit(), {"A=" + path("in.pdf"), "input_pw", "A=PROMPT", "update_info",
                                    path("info.txt"), "output", path("out.pdf")})
                     .status,
                 0);
        QCOMPARE(TestPdf::readInfo(path("out.pdf")).value("Title"), QStringLiteral("Opened"));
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
        const QStringList before = folderEntries();
        const Run r = update(toolkit, in, {{"Title", "x"}}, path("out.pdf"));
        expectOneLineError(toolkit, r, in);
        QCOMPARE(folderEntries(), before + QStringList{"info.txt"});
        const Run dump = run(toolkit, {in, "dumpdata", "output", path("result.txt")});
        QVERIFY(dump.status != 0);
        QVERIFY(!QFileInfo::exists(path("result.txt")));
    }

    void unwritableOutput_data() {
        QTest::addColumn<QString>("toolkit");
        QTest::addColumn<QString>("where");
        for (const QString& toolkit : {ourToolkit(), kJavaPdftk}) {
            const QByteArray name = toolkit == kJavaPdftk ? "pdftk-java" : "ours";
            QTest::newRow(name + ", missing folder") << toolkit << "missing";
            QTest::newRow(name + ", under a file") << toolkit << "file";
            QTest::newRow(name + ", read-only folder") << toolkit << "readonly";
        }
    }
    void unwritableOutput() {
        QFETCH(QString, toolkit);
        QFETCH(QString, where);
        requireToolkit(toolkit);
        QVERIFY(TestPdf::write(path("in.pdf"), recipeWith({{"Title", "t"}})));
        QString out;
        if (where == "missing") {
            out = path("no such folder/out.pdf");
        } else if (where == "file") {
            out = path("in.pdf/out.pdf");
        } else {
            if (::geteuid() == 0) {
                QSKIP("running as root, which may write into a read-only folder");
            }
            QVERIFY(QDir(dir_->path()).mkdir("ro"));
            QFile::setPermissions(path("ro"), QFile::ReadOwner | QFile::ExeOwner);
            out = path("ro/out.pdf");
        }
        const Run r = update(toolkit, path("in.pdf"), {{"Title", "x"}}, out);
        expectOneLineError(toolkit, r, out);
        QVERIFY(!QFileInfo::exists(out));
        if (where == "readonly") {
            QVERIFY(
                QDir(path("ro")).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
        }
    }

    void existingOutputReplaced_data() { toolkitRows(); }
    void existingOutputReplaced() {
        QFETCH(QString, toolkit);
        requireToolkit(toolkit);
        QVERIFY(TestPdf::write(path("in.pdf"), recipeWith({{"Title", "t"}})));
        writeFile(path("in.pdf2"), "stale output from an earlier run");
        QCOMPARE(update(toolkit, path("in.pdf"), {{"Title", "Fresh"}}, path("in.pdf2")).status, 0);
        QCOMPARE(TestPdf::readInfo(path("in.pdf2")).value("Title"), QStringLiteral("Fresh"));
        if (toolkit == ourToolkit()) {
            // We never ask, so do_ask means: leave an existing file alone.
            const QByteArray kept = TestPdf::readBytes(path("in.pdf2"));
            const Run r = run(toolkit, {path("in.pdf"), "update_info", path("info.txt"), "output",
                                        path("in.pdf2"), "do_ask"});
            expectOneLineError(toolkit, r, path("in.pdf2"));
            QCOMPARE(TestPdf::readBytes(path("in.pdf2")), kept);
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
        recipe.compressStreams = false;
        recipe.linearize = linearize;
        recipe.objectStreams = objectStreams;
        QVERIFY(TestPdf::write(path("in.pdf"), recipe));
        QFile::setPermissions(path("in.pdf"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
        QCOMPARE(update(ourToolkit(), path("in.pdf"), {{"Title", "New"}}, path("out.pdf")).status,
                 0);
        const TestPdf::Structure s = TestPdf::structure(path("out.pdf"));
        // The append-only update keeps a linearized file valid, no longer linearized.
        const bool rewritten = qEnvironmentVariableIntValue("QUILLSET_PDFTK_FULL_REWRITE") == 1;
        QCOMPARE(s.linearized, linearize && rewritten);
        QCOMPARE(s.objectStreams, objectStreams);
        QVERIFY(s.infoIndirect);
        QVERIFY(!s.warnings);
        QCOMPARE(TestPdf::pageCount(path("out.pdf")), 5);
        // Unfiltered content streams are not compressed on the way through.
        QVERIFY(TestPdf::readBytes(path("out.pdf")).contains("(Page 5) Tj"));
        QCOMPARE(QFileInfo(path("out.pdf")).permissions(), QFileInfo(path("in.pdf")).permissions());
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
            QVERIFY(TestPdf::write(in, recipeWith({{"Title", "Ancient Title"}, {"Author", "Au"}})));
            TestPdf::appendInfoRevision(in, "<< /Title (Previous Title) /Author (Au) >>");
            QCOMPARE(TestPdf::readInfo(in).value("Title"), QStringLiteral("Previous Title"));
        } else if (shape == "direct") {
            QVERIFY(TestPdf::writeRaw(
                in, objects, "/Root 1 0 R /Info << /Title (Direct Title) /Author (Au) >>"));
        } else if (shape == "notDictionary") {
            objects.append("(Stray Title)");
            QVERIFY(TestPdf::writeRaw(in, objects, "/Root 1 0 R /Info 4 0 R"));
        } else {
            objects.append("<< /Title (First Title) /Title (Second) /Author (Au) >>");
            QVERIFY(TestPdf::writeRaw(in, objects, "/Root 1 0 R /Info 4 0 R"));
        }
        QCOMPARE(update(ourToolkit(), in, {{"Title", "Fresh"}}, path("out.pdf")).status, 0);

        const QByteArray bytes = TestPdf::readBytes(path("out.pdf"));
        for (const char* old : {"Ancient", "Previous", "Direct Title", "Stray", "First Title"}) {
            QVERIFY2(!bytes.contains(old), old);
        }
        QVERIFY(TestPdf::structure(path("out.pdf")).infoIndirect);
        const auto info = TestPdf::readInfo(path("out.pdf"));
        QCOMPARE(info.value("Title"), QStringLiteral("Fresh"));
        if (shape != "notDictionary") {
            QCOMPARE(info.value("Author"), QStringLiteral("Au"));
        }
    }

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
        TestPdf::breakStartxref(path("in.pdf"));
        QVERIFY(TestPdf::structure(path("in.pdf")).warnings);
        QCOMPARE(
            update(ourToolkit(), path("in.pdf"), {{"Title", "Mended"}}, path("out.pdf")).status, 0);
        QVERIFY(!TestPdf::structure(path("out.pdf")).warnings);
        QCOMPARE(TestPdf::pageCount(path("out.pdf")), 3);
        QCOMPARE(TestPdf::readInfo(path("out.pdf")).value("Title"), QStringLiteral("Mended"));
    }

    void fileSizeLimit() {
        QVERIFY(TestPdf::write(path("in.pdf"), recipeWith({{"Title", "t"}}, 60)));
        QVERIFY(QFileInfo(path("in.pdf")).size() > 8192);
        writeFile(path("info.txt"), infoText({{"Title", "Too big"}}));
        const QStringList before = folderEntries();
        const Run r = run(ourToolkit(),
                          {path("in.pdf"), "update_info", path("info.txt"), "output",
                           path("out.pdf"), "dont_ask"},
                          {}, [] {
                              const rlimit limit{4096, 4096};
                              ::setrlimit(RLIMIT_FSIZE, &limit);
                          });
        expectOneLineError(ourToolkit(), r, path("out.pdf"));
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains("File too large"), r.err.constData());
        QCOMPARE(folderEntries(), before);
    }

    // A full disk, made with a tiny tmpfs in a private mount namespace.
    void fullDisk() {
        QVERIFY(TestPdf::write(path("in.pdf"), recipeWith({{"Title", "t"}}, 100)));
        writeFile(path("info.txt"), infoText({{"Title", "No room"}}));
        QVERIFY(QDir(dir_->path()).mkdir("tiny"));
        const QString script =
            "mount -t tmpfs -o size=8k tmpfs \"$1\" || exit 99; \"$2\" \"$3\" update_info \"$4\" "
            "output \"$1/out.pdf\" dont_ask; echo \"status=$?\"; ls -A \"$1\"";
        const Run r = run("unshare", {"-rm", "sh", "-c", script, "sh", path("tiny"), ourToolkit(),
                                      path("in.pdf"), path("info.txt")});
        if (r.status != 0) {
            QSKIP(qPrintable("cannot mount a small tmpfs here: " + QString::fromUtf8(r.err)));
        }
        QCOMPARE(r.out, QByteArray("status=1\n"));  // and the folder listing is empty
        QVERIFY2(r.err.contains("No space left on device"), r.err.constData());
        QCOMPARE(r.err.count('\n'), 1);
    }
};

QTEST_GUILESS_MAIN(TestPdftkContract)
#include "TestPdftkContract.moc"
