#include "Form1.h"
#include "Form2.h"
#include "StartedProgram.h"
#include "TestPdf.h"
#include "ToolkitContract.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>

#include <memory>

namespace {

const QMap<QString, QString> kOriginal = {{"Title", "Old title"},
                                          {"Subject", "Old subject"},
                                          {"Author", "Old author"},
                                          {"Keywords", "old, words"},
                                          {"Creator", "Old creator"},
                                          {"Producer", "Old producer"},
                                          {"CreationDate", "D:20010101000000Z"},
                                          {"ModDate", "D:20020202000000Z"}};

// The "Change to:" option and text box of field k, in field order.
const int kChangeTo[] = {3, 4, 7, 9, 11, 13, 15, 17};
const char* const kKeys[] = {"Title",   "Subject",  "Author",       "Keywords",
                             "Creator", "Producer", "CreationDate", "ModDate"};

TestPdf::Recipe original() {
    TestPdf::Recipe recipe;
    recipe.info = kOriginal;
    return recipe;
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
    QString toolkit;

    Form2* f2() { return form->fieldsWindow(); }
    QRadioButton* option(int n) {
        return f2()->findChild<QRadioButton*>(QStringLiteral("Option%1").arg(n));
    }
    QLineEdit* text(int k) {  // k counted from 0, in field order
        return f2()->findChild<QLineEdit*>(QStringLiteral("Text%1").arg(k + 1));
    }
    QProgressBar* bar() { return f2()->findChild<QProgressBar*>("ProgressBar1"); }

    QString makePdf(const QString& name, const TestPdf::Recipe& recipe = original()) {
        const QString path = work->filePath(name);
        QString error;
        if (!TestPdf::write(path, recipe, &error)) {
            qWarning() << error;
        }
        return path;
    }

    // Lists the files and goes to the fields window.
    void listAndNext(const QStringList& paths, bool askPasswords = false) {
        dialogs->answer(paths);
        QTest::mouseClick(form->findChild<QPushButton*>("PushButton1"), Qt::LeftButton);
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

    // Every box shown since the last call, which must end with the one "Done.".
    QList<Dialogs::Shown> shownEndingWithDone() {
        QList<Dialogs::Shown> shown = dialogs->shown();
        if (shown.isEmpty() || shown.last().text != QStringLiteral("Done.")) {
            qWarning() << "no Done. at the end";
            return {};
        }
        shown.removeLast();
        return shown;
    }

    // Replaces the toolkit with a shell script that ends by running the real one.
    void wrapToolkit(const QString& before, const QString& after = {}) {
        const QString path = ToolkitPath(program->programFolder());
        QFile::remove(path);
        QFile script(path);
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("#!/bin/sh\n"
                                    "out=; prev=\n"
                                    "for a in \"$@\"; do [ \"$prev\" = output ] && out=$a; "
                                    "prev=$a; done\n"
                                    "%1\n\"%2\" \"$@\"\nstatus=$?\n%3\nexit $status\n")
                         .arg(before, toolkit, after)
                         .toUtf8());
        script.close();
        QVERIFY(script.setPermissions(script.permissions() | QFile::ExeOwner));
    }

private slots:
    void initTestCase() {
        toolkit = qEnvironmentVariable("QUILLSET_PDFTK");
        QVERIFY2(QFileInfo(toolkit).isExecutable(), "QUILLSET_PDFTK names no toolkit");
    }

    void init() {
        work = std::make_unique<QTemporaryDir>();
        program = std::make_unique<StartedProgram>(StartedProgram::Toolkit::Real);
        form = &program->form();
        dialogs = &program->dialogs();
    }

    void cleanup() { program.reset(); }

    void titleFromFileName() {
        QVERIFY(QDir(work->path()).mkdir("my.folder"));
        const QString dotted = makePdf("my.folder/Annual.Report.pdf");
        const QString plain = makePdf("my.folder/README");
        listAndNext({dotted, plain});
        option(1)->click();
        start();
        QVERIFY(shownEndingWithDone().isEmpty());
        QCOMPARE(TestPdf::readInfo(dotted).value("Title"), QStringLiteral("Annual.Report"));
        QCOMPARE(TestPdf::readInfo(plain).value("Title"), QStringLiteral("README"));
        QCOMPARE(TestPdf::readInfo(plain).value("Author"), QStringLiteral("Old author"));
        QVERIFY(!QFile::exists(dotted + '2'));
    }

    void eachFieldAloneChangesOnlyItself_data() {
        QTest::addColumn<int>("k");
        for (int k = 0; k < 8; ++k) {
            QTest::newRow(kKeys[k]) << k;
        }
    }
    void eachFieldAloneChangesOnlyItself() {
        QFETCH(int, k);
        const QString file = makePdf("doc one.pdf");
        listAndNext({file});
        const QString value = k >= 6 ? QStringLiteral("D:20240102030405Z")
                                     : QStringLiteral("Neu ß – %1").arg(kKeys[k]);
        text(k)->insert(value);  // typed or pasted; keyClicks knows Latin-1 only
        QVERIFY(option(kChangeTo[k])->isChecked());
        start();
        QVERIFY(shownEndingWithDone().isEmpty());

        QMap<QString, QString> expected = kOriginal;
        expected[kKeys[k]] = value;
        QCOMPARE(TestPdf::readInfo(file), expected);
    }

    void emptyChangeToSetsEmptyAndNoChoiceStillRewrites() {
        const QString emptied = makePdf("emptied.pdf");
        const QString untouched = makePdf("untouched.pdf");
        const ino_t inodeBefore = statOf(untouched).st_ino;
        listAndNext({emptied});
        QTest::keyClicks(text(2), "x");
        QTest::keyClick(text(2), Qt::Key_Backspace);  // stays at "Change to:"
        start();
        QMap<QString, QString> expected = kOriginal;
        expected["Author"] = QString();
        QCOMPARE(TestPdf::readInfo(emptied), expected);

        // No field chosen: the file still goes through the toolkit and is replaced.
        QTest::mouseClick(f2()->findChild<QPushButton*>("PushButton3"), Qt::LeftButton);
        form->fileList().clear();
        form->fileList().append(untouched);
        QTest::mouseClick(form->findChild<QPushButton*>("PushButton2"), Qt::LeftButton);
        option(6)->click();
        start();
        QCOMPARE(TestPdf::readInfo(untouched), kOriginal);
        QVERIFY(statOf(untouched).st_ino != inodeBefore);
        QCOMPARE(dialogs->shown().size(), 2);  // the two "Done."
    }

    void passwordAskedPerFile() {
        TestPdf::Recipe locked = original();
        locked.encryption = TestPdf::Encryption::Aes256;
        locked.userPassword = QStringLiteral("secret");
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

        const auto asked = shownEndingWithDone();
        QCOMPARE(asked.size(), 4);
        const QStringList files = {right, wrong, blank, open};
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(asked[i].kind, Dialogs::Kind::Input);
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
        QVERIFY(shownEndingWithDone().isEmpty());  // "Done." and nothing else
        QCOMPARE(TestPdf::readBytes(a), before);
        QCOMPARE(TestPdf::readInfo(b), kOriginal);
    }

    void permissionsKeptAndStaleSideFileNeverUsed() {
        const QString readOnly = makePdf("read-only.pdf");
        const QString priv = makePdf("private.pdf");
        const QString broken = work->filePath("broken.pdf");
        const QString staleSide = broken + '2';
        QFile junk(broken);
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("this is no PDF");
        junk.close();
        TestPdf::Recipe stale;
        stale.info = {{"Title", "STALE"}};
        QVERIFY(TestPdf::write(staleSide, stale));
        ::chmod(QFile::encodeName(readOnly).constData(), 0444);
        ::chmod(QFile::encodeName(priv).constData(), 0600);

        listAndNext({readOnly, priv, broken});
        QTest::keyClicks(text(1), "Sub");
        start();
        QVERIFY(shownEndingWithDone().isEmpty());

        QCOMPARE(TestPdf::readInfo(readOnly).value("Subject"), QStringLiteral("Sub"));
        QCOMPARE(statOf(readOnly).st_mode & 07777, mode_t(0444));
        QCOMPARE(TestPdf::readInfo(priv).value("Subject"), QStringLiteral("Sub"));
        QCOMPARE(statOf(priv).st_mode & 07777, mode_t(0600));
        QCOMPARE(TestPdf::readBytes(broken), QByteArray("this is no PDF"));
        QVERIFY(!QFile::exists(staleSide));
    }

    void progressPointerAndInfoFileOfARun() {
        const QString one = makePdf("first.pdf");
        wrapToolkit(QStringLiteral("sleep 0.2"));  // long enough to be watched
        listAndNext({one});
        option(1)->click();
        QList<int> values;
        QList<Qt::CursorShape> shapes;
        QTimer watch;
        connect(&watch, &QTimer::timeout, this, [&] {
            values << bar()->value();
            shapes << f2()->cursor().shape();
        });
        watch.start(5);
        start();
        watch.stop();
        QVERIFY(!values.isEmpty());
        QVERIFY(std::all_of(values.cbegin(), values.cend(), [](int v) { return v == 100; }));
        QVERIFY(std::all_of(shapes.cbegin(), shapes.cend(),
                            [](Qt::CursorShape s) { return s == Qt::WaitCursor; }));
        const auto done = dialogs->shown();
        QCOMPARE(done.size(), 1);
        QCOMPARE(done[0].text, QStringLiteral("Done."));
        QCOMPARE(done[0].title, QStringLiteral("Quillset"));
        QCOMPARE(done[0].icon, QMessageBox::NoIcon);
        QCOMPARE(bar()->value(), 0);
        QCOMPARE(f2()->cursor().shape(), Qt::ArrowCursor);

        // Two files: the bar shows the share begun, the info file keeps the last file's text.
        const QString second = makePdf("second.pdf");
        form->fileList().append(second);
        values.clear();
        watch.start(5);
        start();
        watch.stop();
        QVERIFY(values.contains(50));
        QCOMPARE(values.last(), 100);
        QFile info(QDir(program->tempFolder()).filePath("info.txt"));
        QVERIFY(info.open(QIODevice::ReadOnly));
        QCOMPARE(info.readAll(), InfoText({{"Title", "second"}}));
    }

    void pressesDuringARunDoNothing() {
        const QString a = makePdf("a.pdf");
        const QString b = makePdf("b.pdf");
        listAndNext({a, b});
        QTest::keyClicks(text(2), "Once");
        bool pressed = false;
        QTimer::singleShot(0, this, [&] {
            pressed = true;
            QTest::mouseClick(f2()->findChild<QPushButton*>("PushButton4"), Qt::LeftButton);
            QTest::mouseClick(f2()->findChild<QPushButton*>("PushButton3"), Qt::LeftButton);
            f2()->PushButton4_Click();
            f2()->PushButton3_Click();
        });
        start();
        QVERIFY(pressed);
        QCOMPARE(dialogs->shown().size(), 1);  // one run, one "Done."
        QVERIFY(f2()->isVisible());
        QVERIFY(!form->isVisible());
        QVERIFY(!f2()->running());
        QCOMPARE(TestPdf::readInfo(b).value("Author"), QStringLiteral("Once"));
    }

    // Fault injection: the toolkit dies half-way through the second file, after writing part
    // of its output. Killing is used because these tests run as root, whom no mode bits stop.
    void toolkitKilledMidRunLosesNothing() {
        const QString a = makePdf("a.pdf");
        const QString victim = makePdf("victim.pdf");
        const QString c = makePdf("c.pdf");
        const QByteArray victimBytes = TestPdf::readBytes(victim);
        wrapToolkit(
            QStringLiteral("case \"$out\" in *victim.pdf2) "
                           "printf '%%PDF-1.4 half' > \"$out\"; kill -9 $$;; esac"));
        listAndNext({a, victim, c});
        QTest::keyClicks(text(0), "Survived");
        start();
        QVERIFY(shownEndingWithDone().isEmpty());
        QCOMPARE(TestPdf::readBytes(victim), victimBytes);
        QCOMPARE(TestPdf::readInfo(a).value("Title"), QStringLiteral("Survived"));
        QCOMPARE(TestPdf::readInfo(c).value("Title"), QStringLiteral("Survived"));
        QCOMPARE(QDir(work->path()).entryList(QDir::Files | QDir::Hidden).size(), 3);
    }

    // The info file cannot be written after the first file (a folder now stands in its
    // place): the later files are skipped after the report, never given the first's title.
    void unwrittenInfoFileSkipsTheFile() {
        const QString a = makePdf("a.pdf");
        const QString b = makePdf("b.pdf");
        wrapToolkit({}, QStringLiteral("rm -f \"$TEMP/info.txt\"; mkdir \"$TEMP/info.txt\""));
        listAndNext({a, b});
        option(1)->click();
        start();
        const auto reports = shownEndingWithDone();
        QCOMPARE(reports.size(), 1);
        QCOMPARE(reports[0].title, QStringLiteral("Application Error"));
        QVERIFY2(QRegularExpression("in Metaquill11/7/2013\\.Form2\\.PushButton4_Click at line "
                                    "(208|210|212)\r\r")
                     .match(reports[0].text)
                     .hasMatch(),
                 qPrintable(reports[0].text));
        QCOMPARE(TestPdf::readInfo(a).value("Title"), QStringLiteral("a"));
        QCOMPARE(TestPdf::readInfo(b), kOriginal);
        QVERIFY(!QFile::exists(b + '2'));
    }
};

QTEST_MAIN(TestBatchChange)
#include "TestBatchChange.moc"
