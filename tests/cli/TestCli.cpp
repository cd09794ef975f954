// SPDX-License-Identifier: GPL-3.0-or-later
#include "OwnChild.h"
#include "PathHelpers.h"
#include "TerminalText.h"
#include "TestPdf.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <qpdf/QPDF.hh>

namespace {

const QMap<QString, QString>& kOriginal = TestPdf::kEveryField;

struct Ran {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

}  // namespace

// quillset-cli as a script or a person at a terminal runs it: the real program and toolkit.
class TestCli : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> work;

    QString makePdf(const QString& name, const QMap<QString, QString>& info = kOriginal,
                    const QByteArray& xmp = {}) {
        return TestPdf::make(work->path(), name, {.info = info, .xmp = xmp});
    }

    Ran cli(const QStringList& arguments, const QByteArray& input = {},
            const QStringList& environment = {},
            const QString& program = QStringLiteral(QUILLSET_CLI)) {
        QProcess process;
        process.setWorkingDirectory(work->path());
        process.setEnvironment(QProcess::systemEnvironment() + runEnvironment() + environment);
        process.start(program, arguments);
        process.write(input);
        process.closeWriteChannel();
        process.waitForFinished(120000);
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                process.readAllStandardOutput(), process.readAllStandardError()};
    }

    // Each test's own state folder and temporary folder, to see what a run leaves.
    QStringList runEnvironment() const {
        return {"XDG_STATE_HOME=" + work->filePath("state"), "TEMP=" + work->filePath("tmp")};
    }
    QStringList leftIn(const QString& folder) const {
        return QDir(work->filePath(folder))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System);
    }

    QString title(const QString& path) { return TestPdf::readInfo(path).value("Title"); }

private slots:
    void init() {
        work = std::make_unique<QTemporaryDir>();
        QDir(work->path()).mkdir("tmp");
    }

    // Usage errors end with 2 and touch nothing; the file given along keeps its bytes.
    void argumentsAndExitStatus_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("said");
        QTest::newRow("version") << QStringList{"--version"} << 0 << "";
        QTest::newRow("help") << QStringList{"--help"} << 0 << "";
        for (const char* command : {"show", "change", "export", "import"}) {
            QTest::newRow(command) << QStringList{command, "--help"} << 0 << "";
        }
        QTest::newRow("nothing") << QStringList{} << 2 << "Usage";
        QTest::newRow("unknown command") << QStringList{"chnage", "a.pdf"} << 2 << "chnage";
        QTest::newRow("no field") << QStringList{"change", "a.pdf"} << 2 << "no field";
        QTest::newRow("no file") << QStringList{"change", "--title", "T"} << 2 << "no file";
        QTest::newRow("unknown option")
            << QStringList{"change", "--titel", "T", "a.pdf"} << 2 << "titel";
        QTest::newRow("missing value")
            << QStringList{"change", "a.pdf", "--author"} << 2 << "author";
        QTest::newRow("jobs 0") << QStringList{"change", "--jobs", "0", "--title", "T", "a.pdf"}
                                << 2 << "jobs";
        QTest::newRow("a day not on the calendar")
            << QStringList{"change", "--created", "2024-02-30", "a.pdf"} << 2 << "--created";
        QTest::newRow("two password ways")
            << QStringList{"change", "--ask-password", "--password-file", "p", "--title",
                           "T",      "a.pdf"}
            << 2 << "exclude";
        QTest::newRow("no password file")
            << QStringList{"change", "--password-file", "none", "--title", "T", "a.pdf"} << 2
            << "password file";
        QTest::newRow("password file a device")
            << QStringList{"change", "--password-file", "/dev/zero", "--title", "T", "a.pdf"} << 2
            << "neither a file nor a pipe";
        QTest::newRow("password line too long")
            << QStringList{"show", "--password-file", "4097", "a.pdf"} << 2 << "longer than";
        QTest::newRow("password line 4 KB")
            << QStringList{"show", "--password-file", "4096", "a.pdf"} << 0 << "";
        QTest::newRow("sheet without SourceFile")
            << QStringList{"import", "nosource.csv"} << 2 << "SourceFile";
        QTest::newRow("broken quote") << QStringList{"import", "broken.csv"} << 2 << "quote";
        QTest::newRow("sheet applying nothing")
            << QStringList{"import", "nothing.csv"} << 2 << "no column of a field";
        QTest::newRow("date cell no reader takes")
            << QStringList{"import", "baddate.csv"} << 2 << "XMP:ModifyDate, row 3";
        QTest::newRow("missing file")
            << QStringList{"change", "--title", "T", "a.pdf", "gone.pdf"} << 1 << "";
        QTest::newRow("show a non-PDF") << QStringList{"show", "a.pdf", "nosource.csv"} << 1 << "";
        QTest::newRow("title empty") << QStringList{"change", "--title=", "a.pdf"} << 0 << "";
    }
    void argumentsAndExitStatus() {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, said);
        const QString a = makePdf("a.pdf");
        TestPdf::writeBytes(work->filePath("nosource.csv"), "Title\r\nx\r\n");
        TestPdf::writeBytes(work->filePath("broken.csv"), "SourceFile,Title\r\na.pdf,\"x\r\n");
        TestPdf::writeBytes(work->filePath("nothing.csv"), "SourceFile,FileName\r\na.pdf,a\r\n");
        TestPdf::writeBytes(
            work->filePath("baddate.csv"),
            "SourceFile,PDF:Title,XMP:ModifyDate\r\na.pdf,T,\r\na.pdf,,D:2024x\r\n");
        for (const int length : {4096, 4097}) {
            TestPdf::writeBytes(work->filePath(QString::number(length)),
                                QByteArray(length, 'x') + '\n');
        }
        const QByteArray before = TestPdf::readBytes(a);
        QElapsedTimer clock;
        clock.start();
        const Ran ran = cli(arguments);
        QVERIFY2(ran.status == status, ran.err.constData());
        QVERIFY2(ran.err.contains(said.toUtf8()), ran.err.constData());
        if (status == 2) {
            QCOMPARE(TestPdf::readBytes(a), before);
            QVERIFY(clock.elapsed() < 1000);  // at once, reading nothing without bound
        }
        if (QTest::currentDataTag() == QLatin1String("title empty")) {
            QCOMPARE(TestPdf::readInfo(a).value("Title", "absent"), QString());
        }
    }

    // A tree walked as the folder button walks it, then a NUL-separated list on standard
    // input with one file twice, two at once, titles from names in a folder with a dot.
    void changeFolderTreeAndListOnStandardInput() {
        const QStringList pdfs = {makePdf("tree/a.pdf"), makePdf("tree/my.sub/B.PDF"),
                                  makePdf("tree/my.sub/deeper/c.pdf")};
        const QString text = makePdf("tree/my.notes.txt");
        const QString readme = makePdf("tree/my.sub/README");
        const QString lock = makePdf("tree/~lock.pdf");
        const Ran tree = cli({"change", "--author", "Walker", "tree"});
        QCOMPARE(tree.status, 0);
        QCOMPARE(tree.out, QByteArray("3 changed, 0 not changed\n"));
        QCOMPARE(TestPdf::readInfo(pdfs[2]).value("Author"), QStringLiteral("Walker"));
        QCOMPARE(cli({"change", "--ext", "*", "--author", "All", "tree"}).out,
                 QByteArray("5 changed, 0 not changed\n"));

        const QByteArray list = QFile::encodeName(pdfs[0]) + '\0' + QFile::encodeName(pdfs[1]) +
                                '\0' + QFile::encodeName(pdfs[0]) + '\0' + QFile::encodeName(text) +
                                '\0' + QFile::encodeName(readme) + '\0';
        const Ran listed = cli({"change", "--jobs", "2", "--title-from-name", "-"}, list);
        QCOMPARE(listed.status, 0);
        QCOMPARE(listed.out, QByteArray("5 changed, 0 not changed\n"));
        QCOMPARE(title(pdfs[1]), QStringLiteral("B"));
        QCOMPARE(title(text), QStringLiteral("my.notes"));
        QCOMPARE(title(readme), QStringLiteral("README"));
        QCOMPARE(TestPdf::readInfo(lock).value("Author"), QStringLiteral("Old author"));
        QCOMPARE(QDir(work->filePath("tree")).entryList(QDir::Files | QDir::Hidden).size(), 3);
    }

    // Values with quotes, commas, line breaks and other alphabets, and dates west of UTC, go
    // out and come back; a date typed at the command line is stored as a PDF date.
    void exportThenImportRoundTrip() {
        QMap<QString, QString> odd = kOriginal;
        odd["Title"] = "He said \"yes\", then left";
        odd["Subject"] = "two\nlines";
        odd["Author"] = "Ἀριστοτέλης, 李白";
        odd["CreationDate"] = "D:20020202000000-05'00'";
        const QString a = makePdf("a.pdf", odd);
        const QString b = makePdf("b.pdf");
        const Ran exported = cli({"export", a, b});
        QCOMPARE(exported.status, 0);
        QVERIFY2(exported.out.startsWith("SourceFile,Title,Subject,Author,Keywords,Creator,"
                                         "Producer,CreateDate,ModifyDate\r\n"),
                 exported.out.constData());
        QVERIFY2(exported.out.contains(",\"He said \"\"yes\"\", then left\",\"two\nlines\","),
                 exported.out.constData());
        QVERIFY(exported.out.contains(",2002:02:02 00:00:00-05:00,2002:02:02 00:00:00+02:00\r\n"));

        QVERIFY(cli({"change", "--title", "x", "--subject", "y", "--author", "z", "--modified",
                     "D:20300101000000Z", "--created", "2030-01-01 12:00-05:00", a})
                    .status == 0);
        QCOMPARE(TestPdf::readInfo(a).value("CreationDate"), "D:20300101120000-05'00'");
        TestPdf::writeBytes(work->filePath("fields.csv"), exported.out);
        const Ran imported = cli({"import", "fields.csv"});
        QCOMPARE(imported.status, 0);
        QCOMPARE(TestPdf::readInfo(a), odd);
        QCOMPARE(TestPdf::readInfo(b), kOriginal);

        // ExifTool's extra columns ignored and named once; "-" empties, an empty cell keeps,
        // a missing file is named.
        TestPdf::writeBytes(work->filePath("sheet.csv"),
                            "SourceFile,ExifToolVersion,Title,Author,FileName\r\n" +
                                QFile::encodeName(b) + ",12.5,-,,b.pdf\r\ngone.pdf,12.5,T,,\r\n");
        const Ran sheet = cli({"import", "sheet.csv"});
        QCOMPARE(sheet.status, 1);
        QVERIFY2(sheet.err.startsWith("quillset-cli: columns ignored: ExifToolVersion, "
                                      "FileName\ngone.pdf: "),
                 sheet.err.constData());
        QCOMPARE(sheet.out, QByteArray("1 changed, 1 not changed\n"));
        QCOMPARE(TestPdf::readInfo(b).value("Title", "absent"), QString());
        QCOMPARE(TestPdf::readInfo(b).value("Author"), QStringLiteral("Old author"));
    }

    void dryRunTouchesNothing() {
        const QString a = makePdf("a.pdf");
        const QByteArray before = TestPdf::readBytes(a);
        const Ran ran = cli({"change", "--dry-run", "--title", "New", "--author", "", a});
        QCOMPARE(ran.status, 0);
        QCOMPARE(ran.out,
                 (a + "\n  Title: \"Old title\" -> \"New\"\n  Author: \"Old author\" -> \"\"\n")
                     .toUtf8());
        QCOMPARE(TestPdf::readBytes(a), before);
        QCOMPARE(QDir(work->path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }

    // Without the password nothing is touched; with it from a file, an AES-256 file is
    // changed and stays encrypted, and show names what else it carries, which
    // --remove-other-metadata takes away.
    void passwordFileOpensAnAes256File() {
        TestPdf::Recipe locked{.info = kOriginal,
                               .encryption = TestPdf::Encryption::Aes256,
                               .userPassword = QStringLiteral("sésame")};
        locked.info["Company"] = "Acme";
        const QString file = TestPdf::make(work->path(), "locked.pdf", locked);
        const QByteArray before = TestPdf::readBytes(file);
        const Ran without = cli({"change", "--title", "Opened", file});
        QCOMPARE(without.status, 1);
        QCOMPARE(without.out, QByteArray("0 changed, 1 not changed\n"));
        QVERIFY2(without.err.startsWith(QFile::encodeName(file) + ": ") &&
                     without.err.contains("password"),
                 without.err.constData());
        QCOMPARE(TestPdf::readBytes(file), before);

        TestPdf::writeBytes(work->filePath("pass"), "sésame\n");
        QVERIFY(cli({"show", "--password-file", "pass", file}).out.contains("  Company: Acme\n"));
        QCOMPARE(cli({"change", "--password-file", "pass", "--title", "Opened",
                      "--remove-other-metadata", file})
                     .status,
                 0);
        QMap<QString, QString> expected = kOriginal;
        expected["Title"] = "Opened";
        QCOMPARE(TestPdf::readInfo(file, "sésame"), expected);
        QVERIFY(TestPdf::isEncrypted(file, "sésame"));
        const QByteArray shown = cli({"show", "--password-file", "pass", file}).out;
        QVERIFY2(shown.contains("  Title: Opened\n") && !shown.contains("Company"),
                 shown.constData());

        // From a pipe; files that open without a password are changed along with it.
        const QString open =
            TestPdf::make(work->path(), "open.pdf",
                          {.info = kOriginal, .encryption = TestPdf::Encryption::Aes128});
        const QString plain = makePdf("plain.pdf");
        const Ran piped = cli({"-c",
                               "exec \"$0\" change --password-file <(printf 'sésame\\n') "
                               "--author Piped \"$@\"",
                               QUILLSET_CLI, file, open, plain},
                              {}, {}, "bash");
        QVERIFY2(piped.out == "3 changed, 0 not changed\n", piped.err.constData());
        QCOMPARE(TestPdf::readInfo(file, "sésame").value("Author"), QStringLiteral("Piped"));
        QCOMPARE(TestPdf::readInfo(open).value("Author"), QStringLiteral("Piped"));
        QCOMPARE(TestPdf::readInfo(plain).value("Author"), QStringLiteral("Piped"));
        QCOMPARE(cli({"show", "--password-file", "pass", open, plain}).status, 0);
    }

    // Waiting on a pipe nobody writes to, SIGTERM or Ctrl+C's SIGINT ends it at once; so does
    // one that came earlier, while the list of files was read.
    void endedWhileWaitingForAPasswordFile_data() {
        QTest::addColumn<int>("sig");
        QTest::addColumn<QByteArray>("waitingIn");  // where the signal finds it
        QTest::newRow("SIGTERM") << SIGTERM << QByteArray("poll");
        QTest::newRow("SIGINT") << SIGINT << QByteArray("poll");
        QTest::newRow("SIGTERM before") << SIGTERM << QByteArray("pipe_read");
    }
    void endedWhileWaitingForAPasswordFile() {
        QFETCH(int, sig);
        QFETCH(QByteArray, waitingIn);
        const QString a = makePdf("a.pdf");
        const QByteArray before = TestPdf::readBytes(a);
        QVERIFY(::mkfifo(QFile::encodeName(work->filePath("fifo")), 0600) == 0);
        QProcess process;
        process.start(QStringLiteral(QUILLSET_CLI),
                      {"change", "--password-file", work->filePath("fifo"), "--title", "T", "-"});
        QVERIFY(process.waitForStarted());
        if (waitingIn == "poll") {
            process.write(QFile::encodeName(a));
            process.closeWriteChannel();
        }
        QVERIFY(QTest::qWaitFor([&] {
            QFile wchan(QStringLiteral("/proc/%1/wchan").arg(process.processId()));
            return wchan.open(QIODevice::ReadOnly) && wchan.readAll().contains(waitingIn);
        }));
        QVERIFY(SignalOwnChild(pid_t(process.processId()), sig));
        if (waitingIn != "poll") {
            process.write(QFile::encodeName(a));
            process.closeWriteChannel();
        }
        QVERIFY(process.waitForFinished(1000));
        QCOMPARE(process.exitStatus(), QProcess::CrashExit);  // by that signal, as a shell wants
        QCOMPARE(TestPdf::readBytes(a), before);
    }

    // On a terminal a name is quoted as GNU ls quotes it there (nothing that moves the cursor or
    // sets the title gets through); to a pipe it goes as its bytes.
    void namesOnATerminalAsLsQuotesThem() {
        const QList<QByteArray> names = {"plain.pdf",
                                         "my file.pdf",
                                         "it's.pdf",
                                         "a'$b",
                                         "a\nb.pdf",
                                         "\x1b]0;x\a.pdf",
                                         "\xff.pdf",
                                         "trail\n",
                                         "tab\tx",
                                         "#x",
                                         "x#",
                                         "~x",
                                         "{",
                                         "a}",
                                         "a\x7f"
                                         "b",
                                         "\xc2\x85x",
                                         "é.pdf",
                                         "a\"b!"};
        QDir(work->path()).mkdir("n");
        QStringList ours;
        for (const QByteArray& name : names) {
            ::close(
                ::open(QFile::encodeName(work->filePath("n/")) + name, O_CREAT | O_WRONLY, 0600));
            ours << TerminalText::shellEscaped(NameFromBytes(name));
        }
        QProcess ls;
        ls.setWorkingDirectory(work->filePath("n"));
        ls.start("ls", {"-1", "--quoting-style=shell-escape"});
        QVERIFY(ls.waitForFinished());
        QStringList theirs = QString::fromUtf8(ls.readAllStandardOutput()).split('\n');
        theirs.removeAll(QString());
        ours.sort();
        theirs.sort();
        QCOMPARE(ours, theirs);
        const Ran piped = cli({"change", "--title", "T", "n/a\nb.pdf"});
        QVERIFY2(piped.err.startsWith("n/a\nb.pdf: "), piped.err.constData());
        const Ran shown = cli({"-qec", QUILLSET_CLI " change --title T n/a?b.pdf", "/dev/null"}, {},
                              {}, "script");  // on a terminal of its own
        QVERIFY2(shown.out.contains("'n/a'$'\\n''b.pdf': "), shown.out.constData());
    }

    // The report a script reads: every file with its status, the reason for those not changed.
    void jsonReport() {
        const QString a = makePdf("a.pdf");
        TestPdf::writeBytes(work->filePath("no.pdf"), "no PDF");
        const Ran ran = cli({"change", "--json", "--keywords", "k", a, "no.pdf"});
        QCOMPARE(ran.status, 1);
        const QJsonObject report = QJsonDocument::fromJson(ran.out).object();
        QCOMPARE(report["changed"].toInt(), 1);
        QCOMPARE(report["notChanged"].toInt(), 1);
        const QJsonArray files = report["files"].toArray();
        QCOMPARE(files.size(), 2);
        QCOMPARE(files[0]["path"].toString(), a);
        QCOMPARE(files[0]["status"].toString(), QStringLiteral("changed"));
        QCOMPARE(files[1]["status"].toString(), QStringLiteral("failed"));
        QVERIFY(!files[1]["reason"].toString().isEmpty());

        const QJsonObject shown = QJsonDocument::fromJson(cli({"show", "--json", a}).out).object();
        QCOMPARE(shown["Keywords"].toString(), QStringLiteral("k"));
        QCOMPARE(shown["ModDate"].toString(), kOriginal["ModDate"]);
    }

    // Asked to end (SIGTERM, or SIGINT from Ctrl+C) while reading its list, it begins no
    // file and its summary names each as not begun.
    void endedBeforeAFileIsBegunTouchesNone() {
        const QStringList files = {makePdf("a.pdf"), makePdf("b.pdf")};
        const QByteArray before = TestPdf::readBytes(files[0]);
        QProcess process;
        process.start(QStringLiteral(QUILLSET_CLI), {"change", "--title", "T", "-"});
        QVERIFY(process.waitForStarted());
        const QString status = QStringLiteral("/proc/%1/status").arg(process.processId());
        QVERIFY(QTest::qWaitFor([&] {  // SIGTERM caught: the handler is in place
            QFile f(status);
            f.open(QIODevice::ReadOnly);
            for (const QByteArray& line : f.readAll().split('\n')) {
                if (line.startsWith("SigCgt:")) {
                    return (line.mid(7).trimmed().toULongLong(nullptr, 16) &
                            (1 << (SIGTERM - 1))) != 0;
                }
            }
            return false;
        }));
        QVERIFY(SignalOwnChild(pid_t(process.processId()), SIGTERM));
        process.write(QFile::encodeName(files.join('\n')));
        process.closeWriteChannel();
        QVERIFY(process.waitForFinished());
        QCOMPARE(process.exitCode(), 1);
        QVERIFY(process.readAllStandardOutput().startsWith("0 changed, 2 not changed\n"));
        QCOMPARE(TestPdf::readBytes(files[0]), before);
    }

    // Files with every form of date producers write, and one with its dates and title only in
    // XMP: our sheet and ExifTool's (plain and -G) import unchanged, touching no file; an
    // edited cell changes that value alone, in /Info and XMP alike.
    void sheetsOfEveryDateFormImportUnchanged() {
        if (QStandardPaths::findExecutable("exiftool").isEmpty()) {
            QSKIP("ExifTool (libimage-exiftool-perl) is not installed");
        }
        QStringList files;
        for (const char* date : {"D:20221220004256Z'", "D:20261207195349Z00'00'",
                                 "D:20240501143000+05'30'", "D:20240501143000-0800", "D:2024",
                                 "D:20240501", "20240501143000", "D:20240501143000+02'00"}) {
            QMap<QString, QString> info = kOriginal;
            info["CreationDate"] = info["ModDate"] = date;
            files << makePdf(QStringLiteral("f%1.pdf").arg(files.size()), info);
        }
        files << makePdf("xmp.pdf", {{"Author", "B"}},
                         R"(<x:xmpmeta xmlns:x="adobe:ns:meta/"><rdf:RDF )"
                         R"(xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">)"
                         R"(<rdf:Description xmlns:xmp="http://ns.adobe.com/xap/1.0/" )"
                         R"(xmp:CreateDate="2023-03-04T05:06:07+01:00" )"
                         R"(xmp:ModifyDate="2023-03-05T05:06:07Z"/></rdf:RDF></x:xmpmeta>)");
        QMap<QString, QByteArray> before;
        for (const QString& file : files) {
            before[file] = TestPdf::readBytes(file);
        }
        const auto exiftool = [&](const QStringList& arguments) {
            QProcess p;
            p.setWorkingDirectory(work->path());
            p.start("exiftool", arguments);
            p.waitForFinished();
            return p.readAllStandardOutput();
        };
        const QStringList names = QDir(work->path()).entryList({"*.pdf"});
        const QByteArray ours = cli({"export", "."}).out;
        QVERIFY2(ours.contains(",2022:12:20 00:42:56Z,") &&
                     ours.contains(",2024:05:01 14:30:00-08:00,") &&
                     ours.contains(",2023:03:04 05:06:07+01:00,2023:03:05 05:06:07Z\r\n"),
                 ours.constData());
        QByteArray grouped;
        for (const QByteArray& sheet : {ours, exiftool(QStringList{"-csv"} + names),
                                        grouped = exiftool(QStringList{"-G", "-csv"} + names)}) {
            TestPdf::writeBytes(work->filePath("sheet.csv"), sheet);
            const Ran ran = cli({"import", "sheet.csv"});
            QVERIFY2(ran.status == 0 &&
                         ran.out.startsWith("0 changed, 9 with nothing to change, 0 not changed"),
                     ran.out + ran.err);
            for (const QString& file : files) {
                QVERIFY2(TestPdf::readBytes(file) == before[file], qPrintable(file));
            }
        }

        QList<QByteArray> lines = grouped.split('\n');
        const QList<QByteArray> header = lines[0].split(',');
        for (QByteArray& line : lines) {
            QList<QByteArray> cells = line.split(',');
            if (cells[0] == "f0.pdf") {
                cells[header.indexOf("PDF:Author")] = "Edited";
            } else if (cells[0] == "xmp.pdf") {
                cells[header.indexOf("XMP:ModifyDate")] = "2025:01:02 03:04:05+01:00";
            }
            line = cells.join(',');
        }
        TestPdf::writeBytes(work->filePath("sheet.csv"), lines.join('\n'));
        QCOMPARE(cli({"import", "sheet.csv"}).out,
                 QByteArray("2 changed, 7 with nothing to change, 0 not changed\n"));
        QMap<QString, QString> expected = kOriginal;
        expected["CreationDate"] = expected["ModDate"] = "D:20221220004256Z'";  // as they were
        expected["Author"] = "Edited";
        QCOMPARE(TestPdf::readInfo(files[0]), expected);
        QCOMPARE(
            exiftool({"-T", "-PDF:ModifyDate", "-XMP:ModifyDate", "-XMP:CreateDate", "xmp.pdf"}),
            QByteArray("2025:01:02 03:04:05+01:00\t2025:01:02 03:04:05+01:00\t"
                       "2023:03:04 05:06:07+01:00\n"));
    }

    // show names the XMP values that say otherwise than /Info; a date written alike is no
    // difference.
    void showNamesXmpDifferences() {
        const QByteArray xmp =
            R"(<x:xmpmeta xmlns:x="adobe:ns:meta/"><rdf:RDF )"
            R"(xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#"><rdf:Description )"
            R"(xmlns:dc="http://purl.org/dc/elements/1.1/" xmlns:xmp="http://ns.adobe.com/xap/1.0/" )"
            R"(xmp:ModifyDate="2002-02-02T00:00:00+02:00"><dc:title><rdf:Alt>)"
            R"(<rdf:li xml:lang="de">Alter Titel</rdf:li>)"
            R"(<rdf:li xml:lang="x-default">Stale title</rdf:li></rdf:Alt></dc:title>)"
            R"(</rdf:Description></rdf:RDF></x:xmpmeta>)";
        const QString file = makePdf("x.pdf", kOriginal, xmp);
        const Ran ran = cli({"show", file});
        QCOMPARE(ran.status, 0);
        QVERIFY2(ran.out.contains("  ModDate: D:20020202000000+02'00'\n"
                                  "  XMP dc:title differs: Stale title\n") &&
                     !ran.out.contains("ModifyDate differs"),
                 ran.out.constData());
        // A field only the XMP holds is the field, not a difference.
        QMap<QString, QString> noTitle = kOriginal;
        noTitle.remove("Title");
        const QByteArray shown = cli({"show", makePdf("y.pdf", noTitle, xmp)}).out;
        QVERIFY2(shown.contains("  Title: Stale title (XMP)\n") && !shown.contains("differs"),
                 shown.constData());
    }

    // A kill at any change a run makes to a hard-linked document (rewritten in place) or to
    // its record leaves, after the next start, the old or the new document byte for byte:
    // the next start completes a cut-off rewrite and says so, and removes the side file and
    // working folder the killed run left.
    void killedInPlaceRewriteIsPutRightByTheNextStart() {
        TestPdf::Recipe big;  // more than one write's worth, pages that differ
        big.info = kOriginal;
        big.compressStreams = false;
        big.shape = [](QPDF& pdf) {
            std::string filler(2'500'000, ' ');
            for (size_t i = 0; i < filler.size(); ++i) {
                filler[i] = char('a' + (i * 7919 / 13) % 26);
            }
            pdf.getRoot().replaceKey("/Filler", pdf.newStream(filler));
        };
        const QString doc = work->filePath("linked.pdf");
        const QString copy = work->filePath("copy.pdf");
        QVERIFY(TestPdf::write(doc, big) && QFile::copy(doc, copy));
        QVERIFY(::link(QFile::encodeName(doc), QFile::encodeName(work->filePath("other.pdf"))) ==
                0);
        const QByteArray before = TestPdf::readBytes(doc);
        QCOMPARE(cli({"change", "--title", "New", copy}).status, 0);
        const QByteArray after = TestPdf::readBytes(copy);
        QVERIFY(after != before);
        const QString unrelated = makePdf("unrelated.pdf");
        int completed = 0;
        for (int at = 1;; ++at) {
            QFile::remove(work->filePath("calls"));
            QFile reset(doc);  // in place: the hard link stays
            QVERIFY(reset.open(QIODevice::WriteOnly) && reset.write(before) == before.size());
            reset.close();
            const Ran killed =
                cli({"change", "--jobs", "1", "--title", "New", doc}, {},
                    {"LD_PRELOAD=" TOOLKIT_SHIM, QStringLiteral("SHIM_KILL_AT=%1").arg(at),
                     "SHIM_KILL_IN=" + doc + ":" + work->filePath("state"),
                     "SHIM_LOG=" + work->filePath("calls")});
            const Ran next = cli({"change", "--title", "Other", unrelated});
            const QByteArray now = TestPdf::readBytes(work->filePath("other.pdf"));
            QVERIFY2(now == before || now == after, qPrintable(QString::number(at)));
            completed += next.err.contains("was completed.");
            QCOMPARE(leftIn("."), QStringList({"calls", "copy.pdf", "linked.pdf", "other.pdf",
                                               "state", "tmp", "unrelated.pdf"}));
            QCOMPARE(leftIn("tmp"), QStringList());
            QCOMPARE(leftIn("state/quillset"), QStringList());
            if (killed.status == 0) {
                QCOMPARE(now, after);
                // Its record was durable, file and folder, before the document's first byte.
                const QString calls = TestPdf::readBytes(work->filePath("calls"));
                const qsizetype first = calls.indexOf("change " + doc + '\n');
                const qsizetype synced =
                    calls.indexOf(QRegularExpression("fsync \\S+-intent-\\S+\\n"));
                const qsizetype folder =
                    calls.indexOf("fsync " + work->filePath("state/quillset\n"), synced);
                QVERIFY(synced >= 0 && folder > synced && first > folder);
                QCOMPARE(calls.count("change "), at - 1);  // each change was a kill point
                qInfo("%d kill points, %d rewrites completed by the next start", at - 1, completed);
                break;  // past the last change the run makes
            }
            QCOMPARE(killed.status, -1);
        }
        QVERIFY2(completed >= 5, qPrintable(QString::number(completed)));
    }

    // A rewrite cut off half-way (killed, or an I/O error that ends the run) is completed by the
    // next start that can, only when nobody changed the document since; else the document
    // stays as it is, its side file kept and named.
    void cutOffRewriteIsCompletedOnlyWhenUnchangedSince_data() {
        QTest::addColumn<QString>("cut");        // at the third change of the document
        QTest::addColumn<QString>("meanwhile");  // a shell command on the document, $0
        QTest::addColumn<bool>("completed");
        QTest::newRow("untouched") << "SHIM_KILL_AT"
                                   << "true" << true;
        QTest::newRow("untouched, an I/O error") << "SHIM_FAIL_AT"
                                                 << "true" << true;
        QTest::newRow("appended to") << "SHIM_KILL_AT"
                                     << "printf x >> \"$0\"" << false;
        QTest::newRow("a byte changed")
            << "SHIM_KILL_AT"
            << "printf X | dd of=\"$0\" seek=100 bs=1 conv=notrunc" << false;
        QTest::newRow("its side file changed")
            << "SHIM_KILL_AT"
            << "printf x | tee -a \"${0%/*}\"/.quillset-* >/dev/null" << false;
        QTest::newRow("replaced") << "SHIM_KILL_AT"
                                  << "cp \"$0\" \"$0.new\" && mv \"$0.new\" \"$0\"" << false;
    }
    void cutOffRewriteIsCompletedOnlyWhenUnchangedSince() {
        QFETCH(QString, cut);
        QFETCH(QString, meanwhile);
        QFETCH(bool, completed);
        const QString doc = makePdf("linked.pdf");
        QVERIFY(::link(QFile::encodeName(doc), QFile::encodeName(work->filePath("b.pdf"))) == 0);
        const Ran ran = cli({"change", "--title", "New", doc}, {},
                            {"LD_PRELOAD=" TOOLKIT_SHIM, cut + "=3", "SHIM_KILL_IN=" + doc});
        QVERIFY2(cut == "SHIM_KILL_AT" ? ran.status == -1
                                       : ran.err.contains("could not be rewritten in place"),
                 ran.err.constData());
        QVERIFY(QProcess::execute("sh", {"-c", meanwhile, doc}) == 0);
        const QByteArray left = TestPdf::readBytes(doc);
        const QStringList sides = leftIn(".").filter(".quillset-");
        if (cut == "SHIM_FAIL_AT") {  // the first start's completion fails too: it stays
            const Ran again = cli({"change", "--title", "Other", makePdf("first.pdf")}, {},
                                  {"LD_PRELOAD=" TOOLKIT_SHIM, cut + "=1", "SHIM_KILL_IN=" + doc});
            QVERIFY2(again.err.contains("could not be completed"), again.err.constData());
        }
        const QByteArray said = cli({"change", "--title", "Other", makePdf("unrelated.pdf")}).err;
        if (completed) {
            QVERIFY2(said.contains(doc.toUtf8() + ": a change cut off") &&
                         said.contains("was completed."),
                     said.constData());
            QCOMPARE(title(doc), QStringLiteral("New"));
            QVERIFY(leftIn(".").filter(".quillset-").isEmpty());
        } else {
            QCOMPARE(TestPdf::readBytes(doc), left);
            QVERIFY2(sides.size() == 1 && said.contains(work->filePath(sides[0]).toUtf8()),
                     said.constData());
            QCOMPARE(leftIn(".").filter(".quillset-"), sides);
        }
    }

    // A document replaced by rename counts as changed once its side file and then its folder
    // are on disk; a sync that fails names every file it covered, and no other, and a side file
    // that cannot be synced replaces nothing.
    void replacedOnlyOnceSyncedToDisk_data() {
        QTest::addColumn<QString>("jobs");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("reason");
        for (const char* jobs : {"1", "2"}) {
            QTest::addRow("folder, %s at once", jobs) << jobs << "SHIM_FOLDER_SYNC_FAILS="
                                                      << "its folder could not be synced";
            QTest::addRow("side file, %s at once", jobs) << jobs << "SHIM_DIR="
                                                         << "its new version could not be synced";
        }
    }
    void replacedOnlyOnceSyncedToDisk() {
        QFETCH(QString, jobs);
        QFETCH(QString, fault);
        QFETCH(QString, reason);
        QStringList docs;  // one folder's, then the other's
        for (int i = 0; i < 8; ++i) {
            docs << QFileInfo(
                        makePdf(QStringLiteral("%1/%2.pdf").arg(i % 2 ? "bad" : "good").arg(i)))
                        .canonicalFilePath();
        }
        QHash<QString, QByteArray> original;
        for (const QString& doc : docs) {
            original[doc] = TestPdf::readBytes(doc);
        }
        const QString bad = QFileInfo(work->filePath("bad")).canonicalFilePath();
        const Ran ran = cli(QStringList{"change", "--jobs", jobs, "--title", "New"} + docs, {},
                            {"LD_PRELOAD=" TOOLKIT_SHIM, "SHIM_LOG=" + work->filePath("calls"),
                             fault + bad, "SHIM_SYNC_FAILS=1"});
        QCOMPARE(ran.out, QByteArray("4 changed, 4 not changed\n"));
        QCOMPARE(ran.err.count(reason.toUtf8()), 4);
        QCOMPARE(ran.err.count(bad.toUtf8() + "/"), 4);
        const QList<QByteArray> calls = TestPdf::readBytes(work->filePath("calls")).split('\n');
        for (const QString& doc : docs) {
            const auto renamed = std::find_if(calls.begin(), calls.end(), [&](const auto& call) {
                return call.startsWith("rename ") && call.endsWith(" " + doc.toUtf8());
            });
            if (renamed == calls.end()) {  // nothing replaced it
                QVERIFY2(fault == "SHIM_DIR=" && doc.startsWith(bad), qPrintable(doc));
                QCOMPARE(TestPdf::readBytes(doc), original[doc]);
                continue;
            }
            const QByteArray side = "fsync " + renamed->split(' ').value(1);
            const QByteArray folder = "fsync " + QFileInfo(doc).path().toUtf8();
            QVERIFY2(std::find(calls.begin(), renamed, side) != renamed &&
                         std::find(renamed, calls.end(), folder) != calls.end(),
                     qPrintable(doc));
        }
        QCOMPARE(leftIn("bad").size(), 4);
    }

    // What a killed run left, its toolkit's output too, is removed by the next start; what a
    // running one made, whose lock it holds, is not, until it too has ended.
    void leftoversGoOnlyOnceTheirRunHasEnded() {
        // Its toolkit's id once paused: the parent of the confined worker that paused.
        const auto pausedIn = [&](const QString& folder) {
            QFile marker(work->filePath(folder + ".paused"));
            const QList<QByteArray> ids = marker.open(QIODevice::ReadOnly)
                                              ? marker.readAll().split('\n')
                                              : QList<QByteArray>();
            return ids.size() > 1 ? pid_t(ids[1].toInt()) : 0;
        };
        const auto paused = [&](QProcess& run, const QString& folder) {
            QDir(work->path()).mkdir(folder);
            const QString file = makePdf(folder + "/a.pdf");
            run.setEnvironment(QProcess::systemEnvironment() + runEnvironment() +
                               QStringList{"LD_PRELOAD=" TOOLKIT_SHIM,
                                           "SHIM_DIR=" + work->filePath(folder),
                                           "SHIM_PAUSE=" + work->filePath(folder + ".paused")});
            run.start(QStringLiteral(QUILLSET_CLI), {"change", "--title", "T", file});
            return QTest::qWaitFor([&] { return pausedIn(folder) > 0; });
        };
        const auto killed = [&](QProcess& run, const QString& folder) {
            run.kill();  // its toolkit follows and removes its own files
            return run.waitForFinished() &&
                   QTest::qWaitFor([&] { return leftIn(folder).size() == 1; });
        };
        const QString unrelated = makePdf("unrelated.pdf");
        QProcess running;
        QProcess ended;
        QVERIFY(paused(running, "running") && paused(ended, "ended"));
        // Killed with its toolkit, where no handler runs: both leave their files.
        QVERIFY(SignalOwnChild(pid_t(ended.processId()), SIGSTOP) &&
                SignalOwnChild(pausedIn("ended"), SIGKILL));
        ended.kill();
        QVERIFY(ended.waitForFinished());
        QCOMPARE(leftIn("ended").size(), 2);  // the document, its side file the toolkit wrote in
        QCOMPARE(leftIn("tmp").size(), 2);    // each one's working folder, with its info file
        QCOMPARE(cli({"change", "--title", "Other", unrelated}).status, 0);
        QCOMPARE(leftIn("tmp").size(), 1);
        QCOMPARE(leftIn("ended"), QStringList("a.pdf"));
        QCOMPARE(leftIn("running").size(), 2);  // its side file
        QVERIFY(killed(running, "running"));
        QCOMPARE(cli({"change", "--title", "Other", unrelated}).status, 0);
        QCOMPARE(leftIn("tmp"), QStringList());
        QCOMPARE(leftIn("state/quillset"), QStringList());
    }

    // During a run of many files the served toolkit's child is killed mid-file, or the served
    // toolkit itself killed or stopped (it then answers no more): every file is changed whole
    // or left as it was and named, and the run goes on to its end on a fresh one.
    void servedToolkitFailingMidRun_data() {
        QTest::addColumn<bool>("child");
        QTest::addColumn<int>("sig");
        QTest::addColumn<QString>("reason");  // of the one file named
        QTest::newRow("its worker killed") << true << int(SIGKILL) << "ended by signal 9";
        QTest::newRow("killed") << false << int(SIGKILL) << "signal 9";
        QTest::newRow("stopped") << false << int(SIGSTOP) << "the toolkit did not answer";
    }
    void servedToolkitFailingMidRun() {
        QFETCH(bool, child);
        QFETCH(int, sig);
        QFETCH(QString, reason);
        QDir(work->path()).mkdir("run");
        // Long enough a call to be caught at work.
        TestPdf::Recipe big{.info = kOriginal};
        big.pages = 300;
        const QByteArray original =
            TestPdf::readBytes(TestPdf::make(work->path(), "run/0.pdf", big));
        for (int i = 1; i < 40; ++i) {
            TestPdf::writeBytes(work->filePath(QStringLiteral("run/%1.pdf").arg(i)), original);
        }
        QProcess run;
        run.setWorkingDirectory(work->path());
        run.setEnvironment(QProcess::systemEnvironment() + runEnvironment() +
                           QStringList{"QUILLSET_PDFTK_FULL_REWRITE=1"});
        run.start(QStringLiteral(QUILLSET_CLI),
                  {"change", "--jobs", "1", "--json", "--title", "New", "run"});
        pid_t served = 0;
        pid_t working = 0;
        QElapsedTimer clock;
        clock.start();
        // A call at work: its side file is there.
        while (run.state() != QProcess::NotRunning && clock.elapsed() < 20000) {
            served = served ? served : ToolkitChildOf(run.processId());
            working = served ? ToolkitChildOf(served) : 0;
            // Held while the signal goes, so the call is surely at work when it arrives.
            if (working && !leftIn("run").filter(".quillset-").isEmpty() && HoldOwnChild(working)) {
                break;
            }
            working = 0;
        }
        QVERIFY2(working > 0, "no served call was caught");
        QVERIFY(SignalOwnChild(child ? working : served, sig));
        SignalOwnChild(working, SIGCONT);
        QVERIFY(run.waitForFinished(60000));
        const QJsonArray files =
            QJsonDocument::fromJson(run.readAllStandardOutput()).object()["files"].toArray();
        QCOMPARE(files.size(), 40);
        int named = 0;
        for (const QJsonValue& file : files) {
            const QString path = file["path"].toString();
            if (file["status"].toString() == QLatin1String("changed")) {
                QCOMPARE(title(work->filePath(path)), QStringLiteral("New"));
                continue;
            }
            ++named;
            QVERIFY2(file["reason"].toString().contains(reason),
                     qPrintable(file["reason"].toString()));
            QCOMPARE(TestPdf::readBytes(work->filePath(path)), original);
        }
        QCOMPARE(named, 1);
        // Nor is anything left beside them, not even a killed call's output.
        QCOMPARE(leftIn("run").size(), 40);
    }
};

QTEST_MAIN(TestCli)
#include "TestCli.moc"
