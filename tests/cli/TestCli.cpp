// SPDX-License-Identifier: GPL-3.0-or-later
#include "OwnChild.h"
#include "TestPdf.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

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

    Ran cli(const QStringList& arguments, const QByteArray& input = {}) {
        QProcess process;
        process.setWorkingDirectory(work->path());
        process.start(QStringLiteral(QUILLSET_CLI), arguments);
        process.write(input);
        process.closeWriteChannel();
        process.waitForFinished(120000);
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                process.readAllStandardOutput(), process.readAllStandardError()};
    }

    QString title(const QString& path) { return TestPdf::readInfo(path).value("Title"); }

private slots:
    void init() { work = std::make_unique<QTemporaryDir>(); }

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
        QTest::newRow("two password ways")
            << QStringList{"change", "--ask-password", "--password-file", "p", "--title",
                           "T",      "a.pdf"}
            << 2 << "exclude";
        QTest::newRow("no password file")
            << QStringList{"change", "--password-file", "none", "--title", "T", "a.pdf"} << 2
            << "password file";
        QTest::newRow("sheet without SourceFile")
            << QStringList{"import", "nosource.csv"} << 2 << "SourceFile";
        QTest::newRow("broken quote") << QStringList{"import", "broken.csv"} << 2 << "quote";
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
        const QByteArray before = TestPdf::readBytes(a);
        const Ran ran = cli(arguments);
        QVERIFY2(ran.status == status, ran.err.constData());
        QVERIFY2(ran.err.contains(said.toUtf8()), ran.err.constData());
        if (status == 2) {
            QCOMPARE(TestPdf::readBytes(a), before);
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

    // Values with quotes, commas, line breaks and other alphabets go out and come back.
    void exportThenImportRoundTrip() {
        QMap<QString, QString> odd = kOriginal;
        odd["Title"] = "He said \"yes\", then left";
        odd["Subject"] = "two\nlines";
        odd["Author"] = "Ἀριστοτέλης, 李白";
        const QString a = makePdf("a.pdf", odd);
        const QString b = makePdf("b.pdf");
        const Ran exported = cli({"export", a, b});
        QCOMPARE(exported.status, 0);
        QVERIFY2(exported.out.startsWith("SourceFile,Title,Subject,Author,Keywords,Creator,"
                                         "Producer,CreateDate,ModifyDate\r\n"),
                 exported.out.constData());
        QVERIFY2(exported.out.contains(",\"He said \"\"yes\"\", then left\",\"two\nlines\","),
                 exported.out.constData());
        QVERIFY(exported.out.contains(",2002:02:02 00:00:00+02:00\r\n"));

        QVERIFY(cli({"change", "--title", "x", "--subject", "y", "--author", "z", "--modified",
                     "D:20300101000000Z", a})
                    .status == 0);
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
        QCOMPARE(sheet.err,
                 QByteArray("quillset-cli: columns ignored: ExifToolVersion, FileName\n"));
        QVERIFY2(sheet.out.startsWith("1 changed, 1 not changed\ngone.pdf: "),
                 sheet.out.constData());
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
        QVERIFY2(without.out.contains("password"), without.out.constData());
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

    // show names the XMP values that say otherwise than /Info; a date written alike is no
    // difference.
    void showNamesXmpDifferences() {
        const QString file = makePdf(
            "x.pdf", kOriginal,
            R"(<x:xmpmeta xmlns:x="adobe:ns:meta/"><rdf:RDF )"
            R"(xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#"><rdf:Description )"
            R"(xmlns:dc="http://purl.org/dc/elements/1.1/" xmlns:xmp="http://ns.adobe.com/xap/1.0/" )"
            R"(xmp:ModifyDate="2002-02-02T00:00:00+02:00"><dc:title><rdf:Alt>)"
            R"(<rdf:li xml:lang="x-default">Stale title</rdf:li></rdf:Alt></dc:title>)"
            R"(</rdf:Description></rdf:RDF></x:xmpmeta>)");
        const Ran ran = cli({"show", file});
        QCOMPARE(ran.status, 0);
        QVERIFY2(ran.out.contains("  ModDate: D:20020202000000+02'00'\n"
                                  "  XMP dc:title differs: Stale title\n") &&
                     !ran.out.contains("ModifyDate differs"),
                 ran.out.constData());
    }
};

QTEST_MAIN(TestCli)
#include "TestCli.moc"
