// SPDX-License-Identifier: GPL-3.0-or-later
#include "FolderWalk.h"
#include "Form1.h"
#include "Form2.h"
#include "OwnChild.h"
#include "PathHelpers.h"
#include "Settings.h"
#include "StartedProgram.h"
#include "TestPdf.h"
#include "ToolkitContract.h"

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>

#include <qpdf/QPDF.hh>

#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <csignal>

#include <memory>

namespace {

const QMap<QString, QString>& kOriginal = TestPdf::kEveryField;

// The "Change to:" option and text box of field k, in field order.
const int kChangeTo[] = {3, 4, 7, 9, 11, 13, 15, 17};
const char* const kKeys[] = {"Title",   "Subject",  "Author",       "Keywords",
                             "Creator", "Producer", "CreationDate", "ModDate"};

// The original fields with one changed.
QMap<QString, QString> originalWith(const QString& key, const QString& value) {
    QMap<QString, QString> fields = kOriginal;
    fields[key] = value;
    return fields;
}

struct stat statOf(const QString& path) {
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st;
}

}  // namespace

// The whole job as a person does it: files listed, "Next", choices, "Start Changing",
// with the real companion toolkit on PDF files made here and read back by libqpdf.
class TestBatchChange : public QObject {
    Q_OBJECT

    std::unique_ptr<StartedProgram> program;
    Form1* form = nullptr;
    ScriptedDialogs* dialogs = nullptr;
    std::unique_ptr<QTemporaryDir> work;

    Form2* f2() { return form->fieldsWindow(); }
    QRadioButton* option(int n) {
        return f2()->findChild<QRadioButton*>(QStringLiteral("Option%1").arg(n));
    }
    QLineEdit* text(int k) {  // k counted from 0, in field order
        return f2()->findChild<QLineEdit*>(QStringLiteral("Text%1").arg(k + 1));
    }
    QProgressBar* bar() { return f2()->findChild<QProgressBar*>("ProgressBar1"); }

    QString makePdf(const QString& name, const TestPdf::Recipe& recipe = {.info = kOriginal}) {
        return TestPdf::make(work->path(), name, recipe);
    }

    // BatchDriver run as nobody, with a home of its own in work/user, setting the title "Mine"
    // on the files of `folder` (or "--samples"); what it said.
    QString driveAsNobody(const QString& folder) {
        const QString user = work->filePath("user");
        for (const QString& mine : {user, user + "/config", user + "/temp"}) {
            QDir().mkpath(mine);
            ::chown(QFile::encodeName(mine).constData(), 65534, 65534);
        }
        QProcess driver;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", user);
        environment.insert("XDG_CONFIG_HOME", user + "/config");
        environment.insert("XDG_DATA_HOME", user + "/data");
        environment.insert("TEMP", user + "/temp");
        environment.remove("XDG_RUNTIME_DIR");
        driver.setProcessEnvironment(environment);
        driver.start("setpriv", {"--reuid=65534", "--regid=65534", "--clear-groups",
                                 QStringLiteral(BATCH_DRIVER), folder, "Mine"});
        driver.waitForFinished(60000);
        return QString::fromLocal8Bit(driver.readAllStandardOutput());
    }

    // Lists the files and goes to the fields window.
    void listAndNext(const QStringList& paths, bool askPasswords = false) {
        program->addFiles(paths);
        if (askPasswords) {
            form->findChild<QCheckBox*>("Check1")->click();
        }
        QTest::mouseClick(form->findChild<QPushButton*>("PushButton2"), Qt::LeftButton);
        QVERIFY(f2() && f2()->isVisible());
        dialogs->shown();
    }

    void start() {
        QTest::mouseClick(f2()->findChild<QPushButton*>("PushButton4"), Qt::LeftButton);
    }

    // Whether the boxes shown since the last call are the closing box of a run where every
    // file was changed alone: "Done." and the count.
    bool onlyDone() {
        static const QRegularExpression done(QStringLiteral("^Done\\.\r\n\\d+ files? changed\\.$"));
        return shownBeforeClosing().isEmpty() && done.match(closing).hasMatch();
    }

    // Every box shown before the closing box, whose text goes to `closing`.
    QList<Dialogs::Shown> shownBeforeClosing() {
        QList<Dialogs::Shown> shown = dialogs->shown();
        const Dialogs::Shown last = shown.isEmpty() ? Dialogs::Shown{} : shown.takeLast();
        closing = last.text;
        closingDetails = last.details;
        return shown;
    }
    QString closing;
    QString closingDetails;

    // The closing box's full list of files not changed, from its details, each with the kind
    // it is listed under: a heading, then the paths indented.
    QMap<QString, QString> notChanged() {
        QMap<QString, QString> kinds;
        QString kind;
        for (const QString& line : closingDetails.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            if (line.startsWith(QLatin1String("    "))) {
                kinds[line.mid(4)] = kind;
            } else {
                kind = line.chopped(1);  // its colon
            }
        }
        return kinds;
    }

    // Puts a script in the toolkit's place that runs `before`, the real toolkit, then `after`.
    void wrapToolkit(const QString& before, const QString& after = {}) {
        program->useToolkitScript(before + "\n\"$REAL\" \"$@\"\nstatus=$?\n" + after +
                                  "\nexit $status");
    }

private slots:
    void initTestCase() {
        QVERIFY2(QFileInfo(StartedProgram::realToolkit()).isExecutable(),
                 "QUILLSET_PDFTK names no toolkit");
    }

    void init() {
        work = std::make_unique<QTemporaryDir>();
        program = std::make_unique<StartedProgram>(StartedProgram::Toolkit::Real);
        form = &program->form();
        dialogs = &program->dialogs();
    }

    void cleanup() {
        program.reset();
        SaveSetting("Jobs", "2");
    }

    // Ticked: other keys and XMP go, the fields left alone stay, and the
    // closing box counts the signed files changed.
    void removeAllOtherMetadataAndSignedFiles() {
        TestPdf::Recipe hiding{.info = kOriginal};
        hiding.info["Company"] = "Acme";
        hiding.xmp = "<?xpacket begin=\"\"?><x:xmpmeta xmlns:x=\"adobe:ns:meta/\"/>";
        TestPdf::Recipe signedRecipe{.info = kOriginal};
        signedRecipe.shape = [](QPDF& pdf) {
            pdf.getRoot().replaceKey(
                "/AcroForm", QPDFObjectHandle::parse("<< /Fields [<< /FT /Sig /V << /Type /Sig "
                                                     "/ByteRange [0 1 2 3] >> >>] >>"));
        };
        const QStringList paths = {makePdf("hiding.pdf", hiding),
                                   makePdf("signed.pdf", signedRecipe),
                                   makePdf("signed too.pdf", signedRecipe)};
        listAndNext(paths);
        f2()->findChild<QCheckBox*>("CheckRemoveOther")->click();
        text(0)->setText("New");
        start();
        shownBeforeClosing();
        QCOMPARE(closing,
                 "Done.\r\n3 files changed.\r\n\r\n2 changed files were signed: their signatures "
                 "no longer hold.");
        QCOMPARE(TestPdf::readInfo(paths[0]), originalWith("Title", "New"));
        QVERIFY(TestPdf::metadata(paths[0]).isNull());
    }

    // Typed, or typed and erased: "Change to:" an empty box empties the field.
    void eachFieldAloneChangesOnlyItself_data() {
        QTest::addColumn<int>("k");
        QTest::addColumn<QString>("value");
        for (int k = 0; k < 8; ++k) {
            QTest::newRow(kKeys[k]) << k
                                    << (k >= 6 ? QStringLiteral("D:20240102030405Z")
                                               : QStringLiteral("Neu ß – %1").arg(kKeys[k]));
        }
        QTest::newRow("Author emptied") << 2 << QString();
    }
    void eachFieldAloneChangesOnlyItself() {
        QFETCH(int, k);
        QFETCH(QString, value);
        const QString file = makePdf("doc one.pdf");
        listAndNext({file});
        QTest::keyClicks(text(k), "x");
        QTest::keyClick(text(k), Qt::Key_Backspace);
        text(k)->insert(value);  // typed or pasted; keyClicks knows Latin-1 only
        QVERIFY(option(kChangeTo[k])->isChecked());
        start();
        QVERIFY2(onlyDone(), qPrintable(closing));
        QCOMPARE(TestPdf::readInfo(file), originalWith(kKeys[k], value));
    }

    void passwordAskedPerFile() {
        const TestPdf::Recipe locked{
            .info = kOriginal, .encryption = TestPdf::Encryption::Aes256, .userPassword = "secret"};
        const QString right = makePdf("right.pdf", locked);
        const QString wrong = makePdf("wrong.pdf", locked);
        const QString blank = makePdf("blank.pdf", locked);
        const QString open = makePdf("open \"quoted\".pdf");
        const QByteArray wrongBytes = TestPdf::readBytes(wrong);
        const QByteArray blankBytes = TestPdf::readBytes(blank);
        listAndNext({right, wrong, blank, open}, true);
        QTest::keyClicks(text(0), "Locked title");
        dialogs->answer(QStringLiteral("secret"));
        dialogs->answer(QStringLiteral("guess"));
        dialogs->answer(QString());
        // nothing queued for the fourth: Cancel
        start();

        const auto asked = shownBeforeClosing();
        QCOMPARE(asked.size(), 4);
        const QStringList files = {right, wrong, blank, open};
        for (int i = 0; i < 4; ++i) {
            QVERIFY(asked[i].kind == Dialogs::Kind::Input && asked[i].secret);
            QCOMPARE(asked[i].title, QStringLiteral("Input Password"));
            QCOMPARE(asked[i].text,
                     QStringLiteral("Enter password for file (") + files[i] +
                         QStringLiteral("): \r\nNote: Leave this box blank if file is not "
                                        "password protected"));
        }
        QCOMPARE(TestPdf::readInfo(right, "secret").value("Title"), QStringLiteral("Locked title"));
        QVERIFY(TestPdf::isEncrypted(right, "secret"));
        QCOMPARE(TestPdf::readBytes(wrong), wrongBytes);
        QCOMPARE(TestPdf::readBytes(blank), blankBytes);
        QCOMPARE(notChanged().keys(), QStringList({blank, wrong}));
        QVERIFY2(notChanged()[wrong].contains(QLatin1String("password")), qPrintable(closing));
        QVERIFY(closing.startsWith(QStringLiteral("Done.\r\n2 files changed, 2 not changed.")));
        QCOMPARE(TestPdf::readInfo(open).value("Title"), QStringLiteral("Locked title"));
    }

    void toolkitMissingLeavesEveryFileAsItWas() {
        QFile::remove(ToolkitPath(program->programFolder()));
        const QString a = makePdf("a.pdf");
        const QString b = makePdf("b.pdf");
        const QByteArray before = TestPdf::readBytes(a);
        listAndNext({a, b});
        QTest::keyClicks(text(0), "never");
        start();
        QVERIFY(shownBeforeClosing().isEmpty());
        QCOMPARE(notChanged().value(a),
                 QStringLiteral("the toolkit could not be started (error 53)"));
        QCOMPARE(TestPdf::readBytes(a), before);
        QCOMPARE(TestPdf::readInfo(b), kOriginal);
    }

    // One call at a time: the bar shows the share finished and the hourglass stays wherever
    // the pointer goes, both reset after the closing box; leaving the window is refused
    // meanwhile; the info file keeps the last file's text.
    void progressPointerAndInfoFileOfARun() {
        SaveSetting("Jobs", "1");
        wrapToolkit(QStringLiteral("sleep 0.2"));  // long enough to be watched
        const QString second = makePdf("second.pdf");
        listAndNext({makePdf("first.pdf"), second});
        option(1)->click();
        QList<int> values;
        QList<Qt::CursorShape> shapes;
        QTimer watch;
        bool onButton = false;
        connect(&watch, &QTimer::timeout, this, [&] {
            if (values.isEmpty()) {
                f2()->PushButton3_Click();
            }
            values << bar()->value();
            // The pointer wanders over a button and the window: the hourglass stays.
            onButton = !onButton;
            QTest::mouseMove(
                f2(), onButton ? f2()->findChild<QWidget*>("PushButton4")->pos() : QPoint(2, 2));
            shapes << f2()->cursor().shape();
        });
        watch.start(5);
        start();
        watch.stop();
        QVERIFY(std::is_sorted(values.cbegin(), values.cend()));
        QCOMPARE(QSet<int>(values.cbegin(), values.cend()), QSet<int>({0, 50}));
        QVERIFY(std::all_of(shapes.cbegin(), shapes.cend(),
                            [](Qt::CursorShape s) { return s == Qt::WaitCursor; }));
        const auto done = dialogs->shown();
        QCOMPARE(done.size(), 1);
        QCOMPARE(done[0].text, QStringLiteral("Done.\r\n2 files changed."));
        QCOMPARE(done[0].title, QStringLiteral("Quillset"));
        QCOMPARE(done[0].icon, QMessageBox::NoIcon);
        QCOMPARE(bar()->value(), 0);
        QCOMPARE(f2()->cursor().shape(), Qt::ArrowCursor);
        QVERIFY(f2()->isVisible() && !form->isVisible() && !f2()->running());
        QCOMPARE(TestPdf::readInfo(second).value("Title"), QStringLiteral("second"));
        QFile info(InfoFilePath());
        QVERIFY(info.open(QIODevice::ReadOnly));
        QCOMPARE(info.readAll(),
                 QByteArray("InfoBegin\r\nInfoKey: Title\r\nInfoValue: second\r\n\r\n"));
    }

    // Fault injection on the second file: the toolkit dies half-way, after writing part of
    // its output, or claims success with no document written; or another program edits the
    // file while the toolkit runs, which is then left as it is now. Killing is used because
    // these tests run as root, whom no mode bits stop.
    void toolkitFailingMidRunLosesNothing_data() {
        QTest::addColumn<QString>("stage");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QByteArray>("appended");  // to the victim by the other program
        QTest::newRow("killed half-way") << "printf '%%PDF-1.4 half' > \"$out\"; kill -9 $$"
                                         << "the toolkit ended with status 137" << QByteArray();
        QTest::newRow("ends well, writes nothing")
            << "exit 0"
            << "the toolkit wrote no document" << QByteArray();
        QTest::newRow("ends well, writes no PDF")
            << "head -c 4000 /dev/zero > \"$out\"; exit 0"
            << "the toolkit wrote no PDF document" << QByteArray();
        QTest::newRow("changed meanwhile")
            << "echo '% edited' >> \"$in\""
            << "it was changed by another program while the toolkit ran, and is left as it is now"
            << QByteArray("% edited\n");
    }
    void toolkitFailingMidRunLosesNothing() {
        QFETCH(QString, stage);
        QFETCH(QString, reason);
        QFETCH(QByteArray, appended);
        const QString a = makePdf("a.pdf");
        const QString victim = makePdf("victim.pdf");
        const QString c = makePdf("c.pdf");
        const QByteArray victimBytes = TestPdf::readBytes(victim);
        wrapToolkit(QStringLiteral("case \"$in\" in *victim.pdf) %1;; esac").arg(stage));
        listAndNext({a, victim, c});
        QTest::keyClicks(text(0), "Survived");
        start();
        QVERIFY(shownBeforeClosing().isEmpty());
        QCOMPARE(notChanged().value(victim), FailureKind(reason));
        QCOMPARE(TestPdf::readBytes(victim), victimBytes + appended);
        QCOMPARE(TestPdf::readInfo(a).value("Title"), QStringLiteral("Survived"));
        QCOMPARE(TestPdf::readInfo(c).value("Title"), QStringLiteral("Survived"));
        QCOMPARE(TestPdf::entries(work->path()).size(), 3);
    }

    // The info file cannot be written once a file is done (a folder now stands in its
    // place): a file begun after it is skipped after the report, never given another's title.
    // With two calls at once the third file is begun after one of the first two ends.
    void unwrittenInfoFileSkipsTheFile_data() {
        QTest::addColumn<int>("jobs");
        QTest::newRow("one call at a time") << 1;
        QTest::newRow("two at once") << 2;
    }
    void unwrittenInfoFileSkipsTheFile() {
        QFETCH(int, jobs);
        SaveSetting("Jobs", QString::number(jobs));
        const QStringList files = {makePdf("a.pdf"), makePdf("b.pdf"), makePdf("c.pdf")};
        const QString last = files[jobs];
        wrapToolkit({}, QStringLiteral("rm -f \"$info\"; mkdir \"$info\""));
        listAndNext(files.mid(0, jobs + 1));
        option(1)->click();
        start();
        const auto reports = shownBeforeClosing();
        QCOMPARE(reports.size(), 1);
        QCOMPARE(reports[0].title, QStringLiteral("Application Error"));
        QVERIFY2(QRegularExpression("in Metaquill11/7/2013\\.Form2\\.PushButton4_Click at line "
                                    "(208|210|212)\r\r")
                     .match(reports[0].text)
                     .hasMatch(),
                 qPrintable(reports[0].text));
        for (int i = 0; i < jobs; ++i) {
            QCOMPARE(TestPdf::readInfo(files[i]).value("Title"), QString(QChar('a' + i)));
        }
        QCOMPARE(TestPdf::readInfo(last), kOriginal);
        QVERIFY(notChanged().value(last).startsWith(
            QLatin1String("the info file could not be written")));
    }

    // The working folder removed after each file (a cleaner of temporary files): the next
    // file makes it again and is changed too.
    void removedWorkingFolderIsMadeAgain() {
        SaveSetting("Jobs", "1");
        const QStringList files = {makePdf("a.pdf"), makePdf("b.pdf"), makePdf("c.pdf")};
        wrapToolkit({}, QStringLiteral("rm -rf \"${info%/*}\""));
        listAndNext(files);
        option(1)->click();
        start();
        QVERIFY2(onlyDone(), qPrintable(closing + closingDetails));
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(TestPdf::readInfo(files[i]).value("Title"), QString(QChar('a' + i)));
        }
    }

    // Files beside the listed ones, whatever their names (a stale side file's among them),
    // are never touched; a read-only file keeps its mode.
    void neighboursAreNeverTouched() {
        const QString scan1 = makePdf("scan1");
        const QString report = makePdf("report.pdf");
        ::chmod(QFile::encodeName(report).constData(), 0444);
        QVERIFY(QDir(work->path()).mkdir("folder"));
        QMap<QString, QByteArray> neighbours;
        for (const char* name : {"scan12", "report.pdf2", "folder2", ".scan1.swp"}) {
            const QString path = makePdf(name);
            neighbours[path] = TestPdf::readBytes(path);
        }
        listAndNext({scan1, report, work->filePath("folder")});
        QTest::keyClicks(text(0), "Mine");
        start();
        QVERIFY(shownBeforeClosing().isEmpty());
        QVERIFY2(closing.startsWith(QStringLiteral("Done.\r\n2 files changed, 1 not changed.")),
                 qPrintable(closing));
        QCOMPARE(notChanged().keys(), QStringList{work->filePath("folder")});
        for (auto it = neighbours.cbegin(); it != neighbours.cend(); ++it) {
            QCOMPARE(TestPdf::readBytes(it.key()), it.value());
        }
        QCOMPARE(TestPdf::readInfo(scan1).value("Title"), QStringLiteral("Mine"));
        QCOMPARE(TestPdf::readInfo(report).value("Title"), QStringLiteral("Mine"));
        QCOMPARE(statOf(report).st_mode & 07777, mode_t(0444));
        QCOMPARE(TestPdf::entries(work->path()).size(), 7);
    }

    // A file the batch cannot replace is no fault of the program's: no box comes before the
    // closing one, which names it. Run as a normal user, whom a folder's bits stop.
    void filesThatCannotBeReplacedAreNamedOnlyAtTheEnd() {
        if (::geteuid() != 0) {
            QSKIP("needs root to stage another user's files");
        }
        QVERIFY(::chmod(QFile::encodeName(work->path()).constData(), 0755) == 0);
        const QString docs = work->filePath("docs");
        const QString good = makePdf("docs/good.pdf");
        const QString rootOwned = makePdf("docs/root.pdf");
        const QString inReadOnly = makePdf("read-only/doc.pdf");
        const QString link = work->filePath("docs/read-only.pdf");
        QVERIFY(QFile::link(inReadOnly, link));
        for (const QString& mine : {docs, good}) {
            QVERIFY(::chown(QFile::encodeName(mine).constData(), 65534, 65534) == 0);
        }
        const QByteArray rootBytes = TestPdf::readBytes(rootOwned);
        const QByteArray readOnlyBytes = TestPdf::readBytes(inReadOnly);
        const QString said = driveAsNobody(docs);
        QVERIFY2(said.startsWith("Done.\r\n"), qPrintable(said));  // no box before
        QVERIFY2(said.contains(link) && said.contains(rootOwned) && !said.contains(good),
                 qPrintable(said));
        QCOMPARE(TestPdf::readInfo(good).value("Title"), QStringLiteral("Mine"));
        QCOMPARE(TestPdf::readBytes(rootOwned), rootBytes);
        QCOMPARE(TestPdf::readBytes(inReadOnly), readOnlyBytes);
        QCOMPARE(TestPdf::entries(docs), QStringList({"good.pdf", "read-only.pdf", "root.pdf"}));
    }

    // Samples as a person without root's rights tries them: the copy listed changes, the
    // original stays as built.
    void samplesChangedAsANormalUser() {
        if (::geteuid() != 0) {
            QSKIP("needs root to become nobody");
        }
        QVERIFY(::chmod(QFile::encodeName(work->path()).constData(), 0755) == 0);
        const QString built =
            QFileInfo(StartedProgram::realToolkit()).path() + "/Samples/Meeting Notes.pdf";
        const QByteArray original = TestPdf::readBytes(built);
        // The question about opening the folder, then the closing box.
        QCOMPARE(driveAsNobody("--samples"),
                 QStringLiteral("[Quillset]\nDone.\r\n5 files changed."));
        const QString copy = work->filePath("user/data/Quillset/Samples/Meeting Notes.pdf");
        QCOMPARE(TestPdf::readInfo(copy).value("Title"), QStringLiteral("Mine"));
        QCOMPARE(TestPdf::readBytes(built), original);
    }

    // A thousand files not changed: the box names their kind once, its details every file
    // once; "Keep only these in the list" leaves exactly those listed.
    void closingBoxDetailsNameEveryFileNotChanged() {
        const QString good1 = makePdf("good 1.pdf");
        const QString good2 = makePdf("good 2.pdf");
        QStringList missing;
        for (int i = 0; i < 1000; ++i) {
            missing << work->filePath(
                QStringLiteral("gone/missing %1.pdf").arg(i, 4, 10, QChar('0')));
        }
        listAndNext(QStringList{good1} + missing.mid(0, 500) + QStringList{good2} +
                    missing.mid(500));
        QTest::keyClicks(text(0), "Kept");
        dialogs->answer(QStringLiteral("&Keep only these in the list"));
        start();
        QVERIFY(shownBeforeClosing().isEmpty());
        QCOMPARE(closing, QStringLiteral("Done.\r\n2 files changed, 1000 not changed.\r\n\r\n"
                                         "Gone: deleted or moved since it was listed: 1000 files"));
        QCOMPARE(notChanged().keys(), missing);
        QCOMPARE(closingDetails.count(work->filePath("gone/")), 1000);
        QCOMPARE(program->rows(), missing);
        QCOMPARE(TestPdf::readInfo(good2).value("Title"), QStringLiteral("Kept"));
    }

    // Two programs with the same HOME and TEMP, each changing its own folder at once.
    void twoProgramsAtOnceKeepTheirOwnFields() {
        const QStringList titles = {"Title one", "Title two"};
        QList<std::shared_ptr<QProcess>> programs;
        for (const QString& title : titles) {
            for (int i = 0; i < 40; ++i) {
                makePdf(QStringLiteral("%1/%2.pdf").arg(title).arg(i));
            }
            programs << std::make_shared<QProcess>();
            programs.last()->start(QStringLiteral(BATCH_DRIVER), {work->filePath(title), title});
        }
        for (int p = 0; p < 2; ++p) {
            QVERIFY(programs[p]->waitForFinished(120000));
            QCOMPARE(programs[p]->readAllStandardOutput(),
                     QByteArray("Done.\r\n40 files changed."));
            for (int i = 0; i < 40; ++i) {
                const QString file =
                    work->filePath(QStringLiteral("%1/%2.pdf").arg(titles[p]).arg(i));
                QCOMPARE(TestPdf::readInfo(file).value("Title"), titles[p]);
            }
        }
        const QStringList left = TestPdf::entries(program->tempFolder());
        QVERIFY2(left.size() <= 1, qPrintable(left.join(' ')));  // this program's own folder
    }

    // Another user plants links under the working files' names in a shared TEMP.
    void plantedLinksInTempAreNeverWrittenThrough() {
        const QString victim = work->filePath("victim.txt");
        TestPdf::writeBytes(victim, "precious");
        for (const char* name : {"info.txt", "result.txt"}) {
            QVERIFY(QFile::link(victim, QDir(program->tempFolder()).filePath(name)));
        }
        const QString doc = makePdf("doc.pdf");
        program->addFiles({doc});
        form->findChild<QTreeWidget*>("ListView1")->topLevelItem(0)->setSelected(true);
        form->ListView1_Click();
        listAndNext({});
        QTest::keyClicks(text(0), "Safe");
        start();
        QCOMPARE(TestPdf::readBytes(victim), QByteArray("precious"));
        QCOMPARE(TestPdf::readInfo(doc).value("Title"), QStringLiteral("Safe"));
    }

    // A listed link repointed, or its target replaced, while the toolkit runs: the link is
    // followed once, only the file it led to is changed, or the file is named.
    void linkFollowedOnce_data() {
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<bool>("changed");
        QTest::newRow("link repointed") << "ln -sfn \"$other\" \"$link\"" << true;
        QTest::newRow("target replaced")
            << "cp \"$other\" \"$thesis.new\"; mv \"$thesis.new\" \"$thesis\"" << false;
    }
    void linkFollowedOnce() {
        QFETCH(QString, meanwhile);
        QFETCH(bool, changed);
        const QString thesis = makePdf("thesis.pdf");
        TestPdf::Recipe secret{.info = kOriginal};
        secret.info["Author"] = "Someone else";
        const QString other = makePdf("private.pdf", secret);
        const QByteArray otherBytes = TestPdf::readBytes(other);
        const QString link = work->filePath("listed.pdf");
        QVERIFY(QFile::link(thesis, link));
        wrapToolkit(QStringLiteral("thesis='%1'; other='%2'; link='%3'; %4")
                        .arg(thesis, other, link, meanwhile));
        listAndNext({link});
        QTest::keyClicks(text(0), "Mine");
        start();
        QCOMPARE(TestPdf::readBytes(other), otherBytes);
        if (changed) {
            QVERIFY2(onlyDone(), qPrintable(closing));
            // Its own content, not the other's.
            QCOMPARE(TestPdf::readInfo(thesis), originalWith("Title", "Mine"));
        } else {
            QVERIFY(shownBeforeClosing().isEmpty());
            QCOMPARE(notChanged().keys(), QStringList{link});
            QCOMPARE(TestPdf::readBytes(thesis), otherBytes);
        }
        QCOMPARE(TestPdf::entries(work->path()).size(), 3);
    }

    // An old archive's Latin-1 name beside its UTF-8 look-alike: the scan lists both, and
    // each is changed as itself.
    void namesThatAreNotUtf8() {
        const QByteArray folder = QFile::encodeName(work->filePath("archive"));
        const QList<QByteArray> names = {"bad\xff.pdf", "bad\xef\xbf\xbd.pdf"};
        for (const QByteArray& name : names) {
            TestPdf::Recipe own{.info = kOriginal};
            own.info["Author"] = QString::fromLatin1(name.toHex());
            QVERIFY(::rename(QFile::encodeName(makePdf("archive/made.pdf", own)).constData(),
                             (folder + '/' + name).constData()) == 0);
        }
        dialogs->answer(QStringLiteral("pdf"));
        dialogs->answer(work->filePath("archive"));
        QTest::mouseClick(form->findChild<QPushButton*>("PushButton4"), Qt::LeftButton);
        QCOMPARE(form->fileList().count(), 2);
        QVERIFY(form->fileList().rowText(1) != form->fileList().rowText(2));
        QTreeWidget* rows = form->findChild<QTreeWidget*>("ListView1");
        for (int r = 0; r < 2; ++r) {  // the preview reads each one's own fields
            const QByteArray own = NameToBytes(FileNameOf(form->fileList().rowText(r + 1)));
            QTest::mouseClick(rows->viewport(), Qt::LeftButton, {},
                              rows->visualItemRect(rows->topLevelItem(r)).center());
            QTRY_VERIFY(!form->findChild<QTreeWidget*>("ListView2")
                             ->findItems("Author: " + own.toHex(), Qt::MatchExactly)
                             .isEmpty());
        }
        QTest::mouseClick(form->findChild<QPushButton*>("PushButton2"), Qt::LeftButton);
        dialogs->shown();
        QTest::keyClicks(text(0), "Both");
        start();
        QVERIFY2(onlyDone(), qPrintable(closing));
        for (const QByteArray& name : names) {
            const QString readable = work->filePath("readable.pdf");
            QVERIFY(::link((folder + '/' + name).constData(),
                           QFile::encodeName(readable).constData()) == 0);
            QMap<QString, QString> expected = originalWith("Title", "Both");
            expected["Author"] = QString::fromLatin1(name.toHex());
            QCOMPARE(TestPdf::readInfo(readable), expected);
            QFile::remove(readable);
        }
        QCOMPARE(ListFolderFiles(work->filePath("archive"), "*").size(), 2);  // no side file left

        // The command line too: export names each by its bytes, import changes each as itself,
        // show takes the name from its own arguments' bytes.
        const auto cli = [&](const QString& script, const QByteArray& input = {}) {
            QProcess run;
            run.start("sh", {"-c", script, QUILLSET_CLI, QString::fromUtf8(folder)});
            run.write(input);
            run.closeWriteChannel();
            return run.waitForFinished() ? run.readAllStandardOutput() : QByteArray();
        };
        const QByteArray sheet = cli(R"(exec "$0" export "$1")");
        QByteArray imported = "SourceFile,Title\r\n";
        for (const QByteArray& name : names) {
            QVERIFY(
                sheet.contains(folder + '/' + name + ",Both,Subject before," + name.toHex() + ','));
            imported += folder + '/' + name + ",T" + name.toHex() + "\r\n";
        }
        cli(R"(exec "$0" import -)", imported);
        const QByteArray shown = cli(R"sh(exec "$0" show "$1/$(printf 'bad\377.pdf')")sh");
        QVERIFY2(shown.contains("Title: T" + names[0].toHex() +
                                "\n  Subject: Subject before\n  Author: " + names[0].toHex()),
                 shown.constData());
    }

    // The file keeps what is not in its bytes: owner, ACL, extended attributes.
    void fileKeepsItsOwnerAclAndAttributes() {
        const QString owned = makePdf("owned.pdf");
        const QString tagged = makePdf("tagged.pdf");
        const bool root = ::geteuid() == 0;
        if (root) {
            QVERIFY(::chown(QFile::encodeName(owned).constData(), 65534, 65534) == 0);
            ::chmod(QFile::encodeName(owned).constData(), 0600);
        }
        const QByteArray t = QFile::encodeName(tagged);
        const bool xattrs = ::setxattr(t.constData(), "user.origin", "scanner", 7, 0) == 0;
        const bool acl = QProcess::execute("setfacl", {"-m", "u:65534:rw", tagged}) == 0;
        ::chmod(t.constData(), 0640);  // the ACL mask follows the group bits
        const mode_t taggedMode = statOf(tagged).st_mode;

        listAndNext({owned, tagged});
        QTest::keyClicks(text(0), "Kept");
        start();
        QVERIFY2(onlyDone(), qPrintable(closing));
        for (const QString& f : {owned, tagged}) {
            QCOMPARE(TestPdf::readInfo(f).value("Title"), QStringLiteral("Kept"));
        }
        QCOMPARE(statOf(tagged).st_mode, taggedMode);
        if (xattrs) {
            char value[16] = {};
            QCOMPARE(::getxattr(t.constData(), "user.origin", value, sizeof value), ssize_t(7));
            QCOMPARE(QByteArray(value), QByteArray("scanner"));
        }
        if (acl) {
            QProcess get;
            get.start("getfacl", {"-c", tagged});
            QVERIFY(get.waitForFinished());
            QVERIFY(get.readAllStandardOutput().contains("user:nobody:rw-"));
        }
        if (!root) {
            QSKIP("not root: another user's file cannot be made here");
        }
        QCOMPARE(statOf(owned).st_uid, uid_t(65534));
        QCOMPARE(statOf(owned).st_gid, gid_t(65534));
        QCOMPARE(statOf(owned).st_mode & 07777, mode_t(0600));
    }

    // Two calls at once over files sharing a folder, one listed twice: every file changed,
    // the bar counting finished files, nothing left beside them. By default a toolkit that is
    // not served (this script) gets one call per core at most.
    void twoCallsAtOnceOverOneFolder_data() {
        QTest::addColumn<QString>("jobs");
        QTest::addColumn<int>("most");
        QTest::newRow("set") << "2" << 2;
        QTest::newRow("default") << "" << QThread::idealThreadCount();
    }
    void twoCallsAtOnceOverOneFolder() {
        QFETCH(QString, jobs);
        QFETCH(int, most);
        SaveSetting("Jobs", jobs);
        QStringList files;
        for (int i = 0; i < 12; ++i) {
            files << makePdf(QStringLiteral("shared/%1.pdf").arg(i));
        }
        // Each call notes how many calls run as it starts.
        QDir(work->path()).mkdir("running");
        const QString running = work->filePath("running");
        wrapToolkit(QStringLiteral("touch '%1/'$$; ls '%1' | wc -l >> '%2'; sleep 0.05")
                        .arg(running, work->filePath("starts")),
                    QStringLiteral("rm '%1/'$$").arg(running));
        // The same file twice in a row, where both calls would begin at once.
        listAndNext(QStringList{files.first()} + files);
        QTest::keyClicks(text(3), "together");
        QList<int> values;
        QTimer watch;
        connect(&watch, &QTimer::timeout, this, [&] { values << bar()->value(); });
        watch.start(2);
        start();
        watch.stop();
        QVERIFY2(onlyDone(), qPrintable(closing));
        for (const QString& file : files) {
            QCOMPARE(TestPdf::readInfo(file).value("Keywords"), QStringLiteral("together"));
        }
        const QList<QByteArray> starts = TestPdf::readBytes(work->filePath("starts")).split('\n');
        QVERIFY(std::any_of(starts.cbegin(), starts.cend(),
                            [](const QByteArray& n) { return n.toInt() >= 2; }));
        QVERIFY(std::all_of(starts.cbegin(), starts.cend(),
                            [most](const QByteArray& n) { return n.toInt() <= most; }));
        QVERIFY(std::is_sorted(values.cbegin(), values.cend()));
        QCOMPARE(TestPdf::entries(work->filePath("shared")).size(), 12);
    }

    // The program killed during a run: once its toolkit (and the call it serves) has ended, no
    // side file and no temporary file is left, and every document is whole.
    void killedProgramLeavesNothingBehind_data() {
        QTest::addColumn<int>("sig");
        QTest::newRow("killed outright") << int(SIGKILL);
        QTest::newRow("asked to end") << int(SIGTERM);
    }
    void killedProgramLeavesNothingBehind() {
        QFETCH(int, sig);
        SaveSetting("Jobs", "1");  // the toolkit then is the program's main thread's child
        const QString docs = work->filePath("docs");
        TestPdf::Recipe big{.info = kOriginal};
        big.pages = 400;
        for (int i = 0; i < 30; ++i) {
            makePdf(QStringLiteral("docs/%1.pdf").arg(i), big);
        }
        const QStringList tempBefore =
            QDir(program->tempFolder()).entryList(QDir::AllDirs | QDir::NoDotAndDotDot);
        QProcess driver;
        // The full rewrite keeps each toolkit run long enough to be caught.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QUILLSET_PDFTK_FULL_REWRITE"), QStringLiteral("1"));
        driver.setProcessEnvironment(environment);
        driver.start(QStringLiteral(BATCH_DRIVER), {docs, "Killed"});
        QVERIFY(driver.waitForStarted());
        pid_t toolkitPid = 0;
        // Polled closely: a run lasts milliseconds.
        QElapsedTimer clock;
        clock.start();
        // The toolkit, orphaned by the program's death, becomes this test's to signal and reap.
        ::prctl(PR_SET_CHILD_SUBREAPER, 1);
        // The served toolkit's call: the file in work, held mid-run while the program dies. A
        // call that ended before it was held is no catch: the program may be between files.
        for (bool held = false;
             !held && driver.state() == QProcess::Running && clock.elapsed() < 20000;) {
            toolkitPid = ToolkitChildOf(ToolkitChildOf(driver.processId()));
            held = HoldOwnChild(toolkitPid);
            toolkitPid = held ? toolkitPid : 0;
        }
        QVERIFY2(toolkitPid > 0, "no toolkit run was caught");
        QVERIFY(SignalOwnChild(pid_t(driver.processId()), sig));
        if (sig == SIGTERM) {
            // The program waits for its toolkit's current file, then ends as a closed window does.
            SignalOwnChild(toolkitPid, SIGCONT);
        }
        QVERIFY(driver.waitForFinished(20000));
        SignalOwnChild(toolkitPid, SIGCONT);
        // The served toolkit, orphaned too, ends with its call.
        while (::waitpid(-1, nullptr, 0) > 0 || errno == EINTR) {
        }
        ::prctl(PR_SET_CHILD_SUBREAPER, 0);
        const QStringList left = TestPdf::entries(docs);
        QVERIFY2(left.size() == 30, qPrintable(left.filter(QRegularExpression("^[.]")).join(" ")));
        for (const QString& name : left) {
            QVERIFY2(name.endsWith(QLatin1String(".pdf")) && !name.startsWith('.'),
                     qPrintable(name));
            QCOMPARE(TestPdf::pageCount(QDir(docs).filePath(name)), 400);
        }
        if (sig == SIGTERM) {
            QCOMPARE(driver.exitStatus(), QProcess::NormalExit);
            QCOMPARE(QDir(program->tempFolder()).entryList(QDir::AllDirs | QDir::NoDotAndDotDot),
                     tempBefore);
        }
    }
};

QTEST_MAIN(TestBatchChange)
#include "TestBatchChange.moc"
