#include "Form1.h"
#include "ProgramFolder.h"
#include "ScriptedDialogs.h"
#include "TestPdf.h"
#include "ToolkitContract.h"

#include <QCheckBox>
#include <QFile>
#include <QLocale>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <memory>

namespace {

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QString shortTime(const QDateTime& time) {
    return QLocale().toString(time.toLocalTime(), QLocale::ShortFormat);
}

}  // namespace

class TestFieldPreview : public QObject {
    Q_OBJECT

    std::unique_ptr<ScriptedDialogs> dialogs;
    std::unique_ptr<Form1> form;
    std::unique_ptr<QTemporaryDir> programFolder;
    std::unique_ptr<QTemporaryDir> temp;
    std::unique_ptr<QTemporaryDir> docs;

    QTreeWidget* list(const char* name) { return form->findChild<QTreeWidget*>(name); }

    QStringList preview() {
        QStringList texts;
        QTreeWidget* view = list("ListView2");
        for (int i = 0; i < view->topLevelItemCount(); ++i) {
            texts << view->topLevelItem(i)->text(0);
        }
        return texts;
    }

    QString dumpFile() const { return temp->filePath(QStringLiteral("result.txt")); }

    QString pdf(const QString& name, const QMap<QString, QString>& info,
                TestPdf::Encryption encryption = TestPdf::Encryption::None,
                const QString& userPassword = {}) {
        const QString path = docs->filePath(name);
        TestPdf::Spec spec;
        spec.info = info;
        spec.encryption = encryption;
        spec.userPassword = userPassword;
        QString error;
        if (!TestPdf::write(path, spec, &error)) {
            qFatal("cannot write %s: %s", qPrintable(path), qPrintable(error));
        }
        return path;
    }

    void addRows(const QStringList& paths) {
        dialogs->answer(paths);
        QTest::mouseClick(form->findChild<QPushButton*>("PushButton1"), Qt::LeftButton);
    }

    void clickRow(int row) {
        QTreeWidget* view = list("ListView1");
        const QRect rect = view->visualItemRect(view->topLevelItem(row));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
    }

    void clickBesideRows() {
        QWidget* viewport = list("ListView1")->viewport();
        QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(5, viewport->height() - 5));
    }

    // The shell's rows for a file as the platform gives its times.
    QStringList dateRows(const QString& path) {
        const QFileInfo info(path);
        QStringList rows{QStringLiteral("Modified Date: ") + shortTime(info.lastModified())};
        if (info.birthTime().isValid()) {
            rows << QStringLiteral("Created Date: ") + shortTime(info.birthTime());
        }
        return rows;
    }

    // A toolkit stand-in: notes the start and the end of each run in runs.txt, and waits
    // before it hands over to the real toolkit.
    QString runsFile() const { return programFolder->filePath(QStringLiteral("runs.txt")); }
    void useSlowToolkit(double seconds) {
        const QString script = ToolkitPath(programFolder->path());
        QFile::remove(script);
        writeFile(
            script,
            QStringLiteral(
                "#!/bin/sh\necho \"$1\" >> '%1'\nsleep %2\n'%3' \"$@\"\necho end >> '%1'\n")
                .arg(runsFile(), QString::number(seconds), qEnvironmentVariable("QUILLSET_PDFTK"))
                .toUtf8());
        QVERIFY(
            QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    QStringList runs() {
        QFile file(runsFile());
        if (!file.open(QIODevice::ReadOnly)) {
            return {};
        }
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    void removeToolkit() { QVERIFY(QFile::remove(ToolkitPath(programFolder->path()))); }

private slots:
    void init() {
        programFolder = std::make_unique<QTemporaryDir>();
        temp = std::make_unique<QTemporaryDir>();
        docs = std::make_unique<QTemporaryDir>();
        QVERIFY(QFile::link(qEnvironmentVariable("QUILLSET_PDFTK"),
                            ToolkitPath(programFolder->path())));
        ProgramFolder::setPath(programFolder->path());
        qputenv("TEMP", temp->path().toLocal8Bit());
        dialogs = std::make_unique<ScriptedDialogs>();
        form = std::make_unique<Form1>();
        form->Form_Load();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }

    void cleanup() {
        // Whatever a test did, no message was shown, the pointer is the arrow again and the
        // dump file is gone.
        for (const Dialogs::Shown& shown : dialogs->shown()) {
            QCOMPARE(shown.kind, Dialogs::Kind::OpenFiles);
        }
        QCOMPARE(form->cursor().shape(), Qt::ArrowCursor);
        QVERIFY(!QFile::exists(dumpFile()));
        form.reset();
        dialogs.reset();
        ProgramFolder::setPath({});
        qunsetenv("TEMP");
    }

    void showsAllEightFieldsDumpRowsFirst() {
        const QString path =
            pdf(QStringLiteral("Eight fields.pdf"), {{"Title", "The Title"},
                                                     {"Subject", "The Subject"},
                                                     {"Author", "Ann Author"},
                                                     {"Keywords", "one, two"},
                                                     {"Creator", "Writer 7"},
                                                     {"Producer", "Maker 2"},
                                                     {"CreationDate", "D:20200102030405Z"},
                                                     {"ModDate", "D:20210102030405Z"}});
        addRows({path});
        clickRow(0);

        const QStringList rows = preview();
        QCOMPARE(rows.size(), 6 + dateRows(path).size());
        const QStringList dumpRows = rows.mid(0, 4);
        for (const char* row :
             {"Title: The Title", "Author: Ann Author", "Creator: Writer 7", "Producer: Maker 2"}) {
            QVERIFY2(dumpRows.contains(QString::fromLatin1(row)), row);
        }
        QCOMPARE(rows.mid(4),
                 QStringList({"Subject: The Subject", "Keywords: one, two"}) + dateRows(path));
    }

    void showsRowsInTheDumpsOrder() {
        const QString path = pdf(QStringLiteral("order.pdf"), {{"Producer", "P"}, {"Title", "T"}});
        addRows({path});
        clickRow(0);
        QCOMPARE(preview().mid(0, 2), QStringList({"Producer: P", "Title: T"}));

        // A dump that lists Title first, and ends on a key with no value line after it.
        removeToolkit();
        writeFile(dumpFile(),
                  "InfoBegin\r\nInfoKey: Title\r\nInfoValue: Old\r\nInfoBegin\r\n"
                  "InfoKey: Producer\r\nInfoValue: P\r\nInfoBegin\r\nInfoKey: Author");
        clickRow(0);
        QCOMPARE(preview(), QStringList({"Title: Old", "Producer: P"}) + dateRows(path));
    }

    void showsValuesAsTyped() {
        const QString path =
            pdf(QStringLiteral("Ünïcode – 東京.pdf"), {{"Title", "  x  "},
                                                       {"Author", "Zoë Brontë – 東京"},
                                                       {"Creator", ""},
                                                       {"Subject", "Ça marche ✓"}});
        addRows({path});
        clickRow(0);
        QCOMPARE(preview(), QStringList({"Author: Zoë Brontë – 東京", "Creator: ", "Title: x",
                                         "Subject: Ça marche ✓"}) +
                                dateRows(path));
    }

    void encryptedFileWithoutPasswordShowsNothing() {
        form->findChild<QCheckBox*>("Check1")->setChecked(true);  // the dump never asks
        const QString path = pdf(QStringLiteral("locked.pdf"), {{"Title", "secret"}},
                                 TestPdf::Encryption::Aes256, QStringLiteral("pw"));
        addRows({path});
        new QTreeWidgetItem(list("ListView2"), {"Title: earlier"});
        clickRow(0);
        QVERIFY(preview().isEmpty());
    }

    void findsUpperCaseNamesAndFilesInTheRoot() {
        const QString upper = pdf(QStringLiteral("A.PDF"), {{"Title", "upper"}, {"Keywords", "k"}});
        addRows({upper});
        clickRow(0);
        QCOMPARE(preview(), QStringList({"Title: upper", "Keywords: k"}) + dateRows(upper));

        if (!QFileInfo(QStringLiteral("/")).isWritable()) {
            QSKIP("the root folder is not writable here");
        }
        const QString inRoot =
            QStringLiteral("/quillset-preview-%1.pdf").arg(QCoreApplication::applicationPid());
        QVERIFY(QFile::copy(upper, inRoot));
        addRows({inRoot});
        clickRow(1);
        const QStringList rows = preview();
        const QStringList dates = dateRows(inRoot);
        QFile::remove(inRoot);
        QCOMPARE(rows, QStringList({"Title: upper", "Keywords: k"}) + dates);
    }

    void leftOverDumpIsReadThenDeleted() {
        removeToolkit();
        const QString path = pdf(QStringLiteral("plain.pdf"), {{"Subject", "S"}});
        writeFile(dumpFile(), "InfoBegin\r\nInfoKey: Title\r\nInfoValue: From before\r\n");
        addRows({path});
        clickRow(0);
        QCOMPARE(preview(), QStringList({"Title: From before", "Subject: S"}) + dateRows(path));
        QVERIFY(!QFile::exists(dumpFile()));

        clickRow(0);  // nothing left over now
        QVERIFY(preview().isEmpty());

        // A folder that cannot be listed gives no shell rows; the dump's rows still show.
        writeFile(dumpFile(), "InfoKey: Author\nInfoValue: A\n");
        addRows({docs->filePath(QStringLiteral("gone/x.pdf"))});
        clickRow(1);
        QCOMPARE(preview(), QStringList({"Author: A"}));
    }

    void unexpectedFailuresLeaveAnEmptyPreview() {
        const QString path = pdf(QStringLiteral("a.pdf"), {{"Title", "T"}});
        addRows({path});
        list("ListView1")->clearSelection();
        new QTreeWidgetItem(list("ListView2"), {"Title: earlier"});
        clickBesideRows();  // rows listed, none selected
        QVERIFY(preview().isEmpty());

        // A dump file that cannot be read: the preview stays empty and nothing is shown.
        removeToolkit();
        QVERIFY(QDir(temp->path()).mkdir(QStringLiteral("result.txt")));
        clickRow(0);
        QVERIFY(preview().isEmpty());
        QVERIFY(QDir(temp->path()).rmdir(QStringLiteral("result.txt")));
    }

    void emptyListClickRunsNoToolkit() {
        useSlowToolkit(0);
        new QTreeWidgetItem(list("ListView2"), {"Title: earlier"});
        clickBesideRows();
        QVERIFY(preview().isEmpty());
        QVERIFY(runs().isEmpty());

        const QString path = pdf(QStringLiteral("a.pdf"), {{"Title", "T"}});
        addRows({path});
        clickRow(0);
        QCOMPARE(runs(), QStringList({path, "end"}));
        QCOMPARE(preview().first(), QStringLiteral("Title: T"));
    }

    void clickDuringTheWaitShowsTheRowSelectedLast() {
        useSlowToolkit(0.5);
        const QString first = pdf(QStringLiteral("first.pdf"), {{"Title", "First"}});
        const QString second = pdf(QStringLiteral("second.pdf"), {{"Title", "Second"}});
        addRows({first, second});

        Qt::CursorShape during = Qt::ArrowCursor;
        QTimer::singleShot(200, this, [&] {
            during = form->cursor().shape();
            clickRow(1);
        });
        clickRow(0);
        QCOMPARE(during, Qt::WaitCursor);
        QCOMPARE(runs(), QStringList({first, "end", second, "end"}));  // never two at once
        QCOMPARE(preview(), QStringList({"Title: Second"}) + dateRows(second));
    }

    void listChangedDuringTheWait() {
        useSlowToolkit(0.5);
        const QString first = pdf(QStringLiteral("first.pdf"), {{"Title", "First"}});
        const QString second = pdf(QStringLiteral("second.pdf"), {{"Title", "Second"}});
        addRows({first, second});

        // Cleared meanwhile: the dump's rows show, the file browser is not asked.
        QTimer::singleShot(200, this, [&] {
            QTest::mouseClick(form->findChild<QPushButton*>("PushButton9"), Qt::LeftButton);
        });
        clickRow(0);
        QCOMPARE(preview(), QStringList({"Title: First"}));

        // The selection moved without a click: the preview follows it.
        addRows({first, second});
        QTimer::singleShot(200, this, [&] {
            list("ListView1")->setCurrentItem(list("ListView1")->topLevelItem(1));
        });
        clickRow(0);
        QCOMPARE(preview(), QStringList({"Title: Second"}) + dateRows(second));
    }
};

QTEST_MAIN(TestFieldPreview)
#include "TestFieldPreview.moc"
