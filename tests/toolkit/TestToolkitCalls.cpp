// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChildRecorder.h"
#include "RunAndWait.h"
#include "ToolkitContract.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <stdexcept>

#include <unistd.h>

namespace {
const QFile::Permissions kPrivate = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
const QFile::Permissions kModeBits = kPrivate | QFile::ReadGroup | QFile::WriteGroup |
                                     QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther |
                                     QFile::ExeOther;

// Sets the variables the temporary folder depends on for one test, and puts them back.
class TempEnvironment {
public:
    TempEnvironment()
        : temp_(qgetenv("TEMP")),
          runtime_(qgetenv("XDG_RUNTIME_DIR")),
          cache_(qgetenv("XDG_CACHE_HOME")) {
        qunsetenv("TEMP");
        qunsetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_CACHE_HOME", QFile::encodeName(cacheHome.path()));
    }
    ~TempEnvironment() {
        Restore("TEMP", temp_);
        Restore("XDG_RUNTIME_DIR", runtime_);
        Restore("XDG_CACHE_HOME", cache_);
    }
    QTemporaryDir cacheHome;

private:
    static void Restore(const char* name, const QByteArray& value) {
        value.isEmpty() ? qunsetenv(name) : qputenv(name, value);
    }
    QByteArray temp_, runtime_, cache_;
};

void RequirePrivateFolder(const QString& folder) {
    const QFileInfo info(folder);
    QVERIFY(info.isDir());
    QVERIFY(!info.isSymLink());
    QCOMPARE(info.ownerId(), static_cast<uint>(geteuid()));
    QCOMPARE(info.permissions() & kModeBits, kPrivate);
}
}  // namespace

class TestToolkitCalls : public QObject {
    Q_OBJECT

private slots:
    // Nobody else can plant a working file: they lie in a fresh private folder of the
    // program's own (two programs at once: the batch tests).
    void workingFilesLieInAPrivateFolderOfTheProgram() {
        TempEnvironment env;
        QTemporaryDir temp;
        qputenv("TEMP", QFile::encodeName(temp.path()));
        QCOMPARE(TempFolder(), temp.path());
        const QString work = WorkFolder();
        QCOMPARE(QFileInfo(work).absolutePath(), temp.path());
        QVERIFY(QFileInfo(work).fileName().startsWith(QLatin1String("quillset-")));
        RequirePrivateFolder(work);
        QCOMPARE(InfoFilePath(), work + QStringLiteral("/info.txt"));
        QCOMPARE(DumpFilePath(), work + QStringLiteral("/result.txt"));

        // A planted link where the folder was is never used.
        QVERIFY(QDir(work).removeRecursively());
        QTemporaryDir victim;
        QVERIFY(QFile::link(victim.path(), work));
        QVERIFY(WorkFolder() != work);
        RequirePrivateFolder(WorkFolder());

        qputenv("TEMP", "/nonexistent/folder");
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, WorkFolder());
    }

    void tempFolderIsPrivateOtherwise() {
        TempEnvironment env;
        const QString expected = env.cacheHome.filePath(QStringLiteral("quillset"));
        QCOMPARE(TempFolder(), expected);
        RequirePrivateFolder(expected);
        qputenv("TEMP", "");  // set but empty counts as unset
        QCOMPARE(TempFolder(), expected);
    }

    void tempFolderPrefersTheSessionRuntimeFolder() {
        TempEnvironment env;
        QTemporaryDir runtime;  // made with mode 0700, as a session's runtime folder is
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        QCOMPARE(TempFolder(), runtime.filePath(QStringLiteral("quillset")));
        RequirePrivateFolder(TempFolder());
    }

    void tempFolderLeftOpenIsMadePrivate() {
        TempEnvironment env;
        const QString folder = env.cacheHome.filePath(QStringLiteral("quillset"));
        QVERIFY(QDir().mkdir(folder));
        QVERIFY(QFile::setPermissions(folder, kModeBits));
        QCOMPARE(TempFolder(), folder);
        RequirePrivateFolder(folder);
    }

    void tempFolderThatCannotBeHadThrows_data() {
        QTest::addColumn<QString>("what");
        QTest::newRow("a link in its place") << "link";
        QTest::newRow("a file in its place") << "file";
        QTest::newRow("no place for it") << "blocked";
    }
    void tempFolderThatCannotBeHadThrows() {
        QFETCH(QString, what);
        TempEnvironment env;
        QTemporaryDir elsewhere;
        const QString folder = env.cacheHome.filePath(QStringLiteral("quillset"));
        if (what == QLatin1String("link")) {
            QVERIFY(QFile::link(elsewhere.path(), folder));
        } else {
            QFile file(what == QLatin1String("file") ? folder : env.cacheHome.filePath("plain"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            if (what == QLatin1String("blocked")) {
                qputenv("XDG_CACHE_HOME", QFile::encodeName(file.fileName() + "/cache"));
            }
        }
        try {
            TempFolder();
            QFAIL("no exception");
        } catch (const std::runtime_error& e) {
            const QString message = QString::fromStdString(e.what());
            QVERIFY2(message.startsWith(QLatin1String("No temporary folder:")), e.what());
            QVERIFY(!message.contains(QLatin1Char('\n')));
        }
    }

    void toolkitPath() {
        QCOMPARE(ToolkitPath(QStringLiteral("/opt/quillset")),
                 QStringLiteral("/opt/quillset/pdftk"));
        QCOMPARE(ToolkitPath(QStringLiteral("/")), QStringLiteral("/pdftk"));
    }

    void commandLines() {
        const QString folder = QStringLiteral("/opt/q");
        QCOMPARE(DumpCommand(folder, QStringLiteral("/d/a b.pdf"), QStringLiteral("/t/result.txt")),
                 QStringLiteral(R"("/opt/q/pdftk" "/d/a b.pdf" dumpdata output "/t/result.txt")"));

        const ToolkitCall plain =
            UpdateCommand(folder, QStringLiteral("/d/a.pdf"), QStringLiteral("/t/info.txt"),
                          QStringLiteral("/d/.side"), QString());
        QCOMPARE(plain.commandLine, QStringLiteral(R"("/opt/q/pdftk" "/d/a.pdf" update_info )"
                                                   R"("/t/info.txt" output "/d/.side" dont_ask)"));
        QVERIFY(plain.input.isEmpty());

        const ToolkitCall locked =
            UpdateCommand(folder, QStringLiteral("/d/a.pdf"), QStringLiteral("/t/info.txt"),
                          QStringLiteral("/d/.side"), QStringLiteral("pä ss"));
        QCOMPARE(locked.commandLine,
                 QStringLiteral(R"("/opt/q/pdftk" A="/d/a.pdf" input_pw A=PROMPT update_info )"
                                R"("/t/info.txt" output "/d/.side" dont_ask)"));
        QCOMPARE(locked.input, QByteArray("p\xc3\xa4 ss\n"));
        QVERIFY(!locked.commandLine.contains(QLatin1String("ss")));

        QCOMPARE(DumpCommand(folder, QStringLiteral("/d/say \"hi\".pdf"), QStringLiteral("/t/r")),
                 QStringLiteral(R"("/opt/q/pdftk" "/d/say """hi""".pdf" dumpdata output "/t/r")"));
    }

    // Whatever a Linux file name holds, the toolkit is given exactly that name.
    void fileNamesReachTheToolkitIntact_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("spaces") << "annual report 2013.pdf";
        QTest::newRow("quote inside") << "say \"hi\".pdf";
        QTest::newRow("quotes at both ends") << "\"quoted\"";
        QTest::newRow("only quotes") << "\"\"\"\"";
        QTest::newRow("leading dash") << "-o.pdf";
        QTest::newRow("unicode") << "Ünïcødé 日本語 😀.pdf";
        QTest::newRow("blanks around") << "  a.pdf  ";
        QTest::newRow("line break and tab") << "a\nb\tc.pdf";
        QTest::newRow("shell characters") << "$HOME `id`;|&*? 'x' \\y %TEMP%.pdf";
        QTest::newRow("handle look-alike") << "A=B.pdf";
    }
    void fileNamesReachTheToolkitIntact() {
        QFETCH(QString, name);
        QTemporaryDir dir;
        // The program folder itself is awkward too.
        const QString programFolder = dir.filePath(QStringLiteral("prog \"x\" ü"));
        QVERIFY(QDir().mkpath(programFolder));
        QVERIFY(QFile::copy(ChildRecorder::program(), ToolkitPath(programFolder)));
        const QString file = dir.filePath(name);
        const QString temp = dir.filePath(QStringLiteral("temp \"t\""));
        ChildRecorder child(dir.filePath(QStringLiteral("run")));

        QCOMPARE(RunAndWait(DumpCommand(programFolder, file, temp + "/result.txt"), kStyleHidden),
                 0);
        QCOMPARE(child.arguments(),
                 (QStringList{file, "dumpdata", "output", temp + "/result.txt"}));

        const ToolkitCall plain =
            UpdateCommand(programFolder, file, temp + "/info.txt", file + "2", {});
        QCOMPARE(RunAndWait(plain.commandLine, kStyleHidden, plain.input), 0);
        QCOMPARE(child.arguments(), (QStringList{file, "update_info", temp + "/info.txt", "output",
                                                 file + "2", "dont_ask"}));
        QCOMPARE(child.input(), QByteArray());

        const ToolkitCall locked = UpdateCommand(programFolder, file, temp + "/info.txt",
                                                 file + "2", QStringLiteral("\"pw\" x"));
        QCOMPARE(RunAndWait(locked.commandLine, kStyleHidden, locked.input), 0);
        QCOMPARE(child.arguments(),
                 (QStringList{"A=" + file, "input_pw", "A=PROMPT", "update_info",
                              temp + "/info.txt", "output", file + "2", "dont_ask"}));
        QCOMPARE(child.input(), QByteArray("\"pw\" x\n"));
    }

    void infoText() {
        QCOMPARE(InfoText({}), QByteArray("\r\n"));
        QCOMPARE(InfoText({{"Title", "  Annual Report  "}, {"Author", ""}, {"ModDate", "D:2013"}}),
                 QByteArray("InfoBegin\r\nInfoKey: Title\r\nInfoValue:   Annual Report  \r\n"
                            "InfoBegin\r\nInfoKey: Author\r\nInfoValue: \r\n"
                            "InfoBegin\r\nInfoKey: ModDate\r\nInfoValue: D:2013\r\n"
                            "\r\n"));
        QCOMPARE(InfoText({{"Subject", "Grüße &amp; \"x\""}}),
                 QByteArray("InfoBegin\r\nInfoKey: Subject\r\nInfoValue: Gr\xc3\xbc\xc3\x9f"
                            "e &#38;amp; \"x\"\r\n\r\n"));
        // A line break inside a value must not start a line of its own.
        QCOMPARE(InfoText({{"Keywords", "a\r\nInfoKey: Producer"}}),
                 QByteArray("InfoBegin\r\nInfoKey: Keywords\r\n"
                            "InfoValue: a&#13;&#10;InfoKey: Producer\r\n\r\n"));
    }

    void parseDump_data() {
        QTest::addColumn<QByteArray>("dump");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("CR LF, dump order")
            << QByteArray(
                   "InfoBegin\r\nInfoKey: Producer\r\nInfoValue: qpdf\r\nInfoBegin\r\n"
                   "InfoKey: Title\r\nInfoValue: T\r\nInfoKey: Subject\r\nInfoValue: S\r\n"
                   "PdfID0: ab\r\nNumberOfPages: 1\r\n")
            << QStringList{"Producer: qpdf", "Title: T"};
        QTest::newRow("LF only")
            << QByteArray("InfoKey: Author\nInfoValue: Ann\nInfoKey: Creator\nInfoValue: W\n")
            << QStringList{"Author: Ann", "Creator: W"};
        QTest::newRow("blanks trimmed")
            << QByteArray("InfoKey: Title\r\nInfoValue:   x   \r\n") << QStringList{"Title: x"};
        QTest::newRow("empty value")
            << QByteArray("InfoKey: Title\r\nInfoValue: \r\n") << QStringList{"Title: "};
        QTest::newRow("custom key TitleX counts as Title")
            << QByteArray("InfoKey: TitleX\nInfoValue: y\n") << QStringList{"Title: y"};
        QTest::newRow("every InfoValue: removed")
            << QByteArray("InfoKey: Author\nInfoValue: a InfoValue:b\n")
            << QStringList{"Author: a b"};
        QTest::newRow("key on the last line")
            << QByteArray("InfoKey: Author\nInfoValue: a\nInfoKey: Title")
            << QStringList{"Author: a"};
        QTest::newRow("key on the last line, with its line end")
            << QByteArray("InfoKey: Title\r\n") << QStringList{"Title: "};
        QTest::newRow("case matters")
            << QByteArray("InfoKey: title\nInfoValue: t\n") << QStringList{};
        QTest::newRow("unicode") << QByteArray("InfoKey: Title\nInfoValue: \xc3\xa9t\xc3\xa9\n")
                                 << QStringList{"Title: été"};
        QTest::newRow("empty") << QByteArray() << QStringList{};
    }
    void parseDump() {
        QFETCH(QByteArray, dump);
        QFETCH(QStringList, rows);
        QCOMPARE(ParseDump(dump), rows);
    }
};

QTEST_GUILESS_MAIN(TestToolkitCalls)
#include "TestToolkitCalls.moc"
