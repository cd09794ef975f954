// SPDX-License-Identifier: GPL-3.0-or-later
#include "Form1.h"
#include "StartedProgram.h"
#include "TestPdf.h"
#include "ToolkitContract.h"

#include <QCheckBox>
#include <QDir>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <memory>

namespace {
using Values = QMap<QString, QString>;

QByteArray xmpDates(const char* created, const char* modified) {
    return QByteArray(
               "<?xpacket begin=\"\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>"
               "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
               "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
               "<rdf:Description rdf:about=\"\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\">"
               "<xmp:CreateDate>") +
           created + "</xmp:CreateDate><xmp:ModifyDate>" + modified +
           "</xmp:ModifyDate></rdf:Description></rdf:RDF></x:xmpmeta><?xpacket end=\"w\"?>";
}
}  // namespace

class TestFieldPreview : public QObject {
    Q_OBJECT

    std::unique_ptr<StartedProgram> program;
    Form1* form = nullptr;
    ScriptedDialogs* dialogs = nullptr;
    std::unique_ptr<QTemporaryDir> docs;

    QTreeWidget* list(const char* name) { return form->findChild<QTreeWidget*>(name); }
    QString dumpFile() const { return DumpFilePath(); }
    QString runsFile() const {
        return QDir(program->programFolder()).filePath(QStringLiteral("runs.txt"));
    }

    QStringList preview() {
        QStringList texts;
        for (int i = 0; i < list("ListView2")->topLevelItemCount(); ++i) {
            texts << list("ListView2")->topLevelItem(i)->text(0);
        }
        return texts;
    }

    static void writeFile(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QString pdf(const QString& name, const QMap<QString, QString>& info,
                TestPdf::Encryption encryption = TestPdf::Encryption::None) {
        const QString path = docs->filePath(name);
        TestPdf::Recipe recipe{.info = info, .encryption = encryption, .userPassword = "pw"};
        if (!TestPdf::write(path, recipe)) {
            qFatal("cannot write %s", qPrintable(path));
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

    // The date rows as the file system gives the file's times.
    static QStringList dateRows(const QString& path) {
        const QFileInfo info(path);
        QStringList rows{"Modified Date: " +
                         QLocale().toString(info.lastModified(), QLocale::ShortFormat)};
        if (info.birthTime().isValid()) {
            rows << "Created Date: " + QLocale().toString(info.birthTime(), QLocale::ShortFormat);
        }
        return rows;
    }

    // A toolkit stand-in that notes the start of each run with the file it was handed, and
    // the end, and waits before it hands over to the real toolkit.
    void useSlowToolkit(double seconds) {
        program->useToolkitScript(
            QStringLiteral("readlink -f \"$1\" >> '%1'\nsleep %2\n\"$REAL\" \"$@\"\ns=$?\necho end "
                           ">> '%1'\nexit $s")
                .arg(runsFile(), QString::number(seconds)));
    }

    QStringList runs() {
        QFile file(runsFile());
        if (!file.open(QIODevice::ReadOnly)) {
            return {};
        }
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    void removeToolkit() { QVERIFY(QFile::remove(ToolkitPath(program->programFolder()))); }

private slots:
    void init() {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        docs = std::make_unique<QTemporaryDir>();
        program = std::make_unique<StartedProgram>(StartedProgram::Toolkit::Real);
        form = &program->form();
        dialogs = &program->dialogs();
    }

    void cleanup() {
        // Whatever happened: no message, the arrow pointer again, no dump file left.
        const QList<Dialogs::Shown> shown = dialogs->shown();
        const Qt::CursorShape pointer = form->cursor().shape();
        const bool dumpLeft = QFile::exists(dumpFile());
        program.reset();
        QLocale::setDefault(QLocale::system());
        for (const Dialogs::Shown& box : shown) {
            QCOMPARE(box.kind, Dialogs::Kind::OpenFiles);
        }
        QCOMPARE(pointer, Qt::ArrowCursor);
        QVERIFY(!dumpLeft);
    }

    void showsTheFieldsOfTheClickedFile() {
        const QString eight = pdf("Eight fields.pdf", {{"Title", "The Title"},
                                                       {"Subject", "The Subject"},
                                                       {"Author", "Ann Author"},
                                                       {"Keywords", "one, two"},
                                                       {"Creator", "Writer 7"},
                                                       {"Producer", "Maker 2"},
                                                       {"CreationDate", "D:20200102030405Z"},
                                                       {"ModDate", "D:20210102030405Z"}});
        const QString typed = pdf("Ünïcode – 東京.pdf", {{"Title", "  x  "},
                                                         {"Author", "Zoë Brontë – 東京"},
                                                         {"Creator", ""},
                                                         {"Subject", "Ça marche ✓"}});
        addRows({eight, typed});
        clickRow(0);
        // The toolkit lists keys as the file holds them: Producer before Title here.
        QCOMPARE(preview(),
                 QStringList({"Author: Ann Author", "Creator: Writer 7", "Producer: Maker 2",
                              "Title: The Title", "Subject: The Subject", "Keywords: one, two"}) +
                     dateRows(eight) +
                     QStringList({"PDF Creation Date: 1/2/20 3:04 AM UTC",
                                  "PDF Modified Date: 1/2/21 3:04 AM UTC"}));
        clickRow(1);
        QCOMPARE(preview(), QStringList({"Author: Zoë Brontë – 東京", "Creator: ", "Title: x",
                                         "Subject: Ça marche ✓"}) +
                                dateRows(typed));
    }

    // The PDF's own dates follow the file system's (a rewrite's): the document information's,
    // else the XMP's, said so; on their own clock, zone named; a date no reader takes as stored.
    void showsThePdfsOwnDates_data() {
        QTest::addColumn<Values>("info");
        QTest::addColumn<QByteArray>("xmp");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("changed to 2020-01-01 09:00")
            << Values{{"CreationDate", "D:20200101090000+01'00'"}, {"ModDate", "D:20200101090000"}}
            << xmpDates("2001-02-03T04:05:06Z", "2002-02-03T04:05:06Z")
            << QStringList{"PDF Creation Date: 1/1/20 9:00 AM UTC+01",
                           "PDF Modified Date: 1/1/20 9:00 AM"};
        QTest::newRow("XMP only") << Values{{"Title", "t"}, {"ModDate", ""}}
                                  << xmpDates("2001-02-03T04:05:06Z", "2002-12-31T23:59:00")
                                  << QStringList{"PDF Creation Date: 2/3/01 4:05 AM UTC (XMP)",
                                                 "PDF Modified Date: 12/31/02 11:59 PM (XMP)"};
        QTest::newRow("not a date")
            << Values{{"CreationDate", "D:2020-13-45 & then"}} << xmpDates("last week", "")
            << QStringList{"PDF Creation Date: not a date: D:2020-13-45 & then"};
    }

    void showsThePdfsOwnDates() {
        QFETCH(Values, info);
        QFETCH(QByteArray, xmp);
        QFETCH(QStringList, rows);
        const QString path = TestPdf::make(docs->path(), "dated.pdf", {.info = info, .xmp = xmp});
        addRows({path});
        clickRow(0);
        const QStringList shown = preview();
        QCOMPARE(shown.filter(QRegularExpression("^PDF ")), rows);
        QCOMPARE(shown.indexOf(rows.first()), shown.indexOf(dateRows(path).last()) + 1);
    }

    // Fields only the XMP holds, as PDF/A-4 keeps them, are shown from there, said so.
    void showsFieldsOnlyXmpHolds() {
        QByteArray xmp = xmpDates("2001-02-03T04:05:06Z", "");
        xmp.replace("<xmp:CreateDate>",
                    "<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">T</rdf:li>"
                    "</rdf:Alt></dc:title><dc:creator><rdf:Seq><rdf:li>A</rdf:li>"
                    "</rdf:Seq></dc:creator><xmp:CreateDate>")
            .replace("xmlns:xmp=", "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:xmp=")
            .replace("</rdf:Description>",
                     "<pdfaid:part xmlns:pdfaid=\"http://www.aiim.org/pdfa/ns/"
                     "id/\">4</pdfaid:part></rdf:Description>");
        addRows({TestPdf::make(docs->path(), "a4.pdf", {.info = {{"Author", ""}}, .xmp = xmp})});
        clickRow(0);
        QCOMPARE(preview().filter(QRegularExpression("^(Title|Author|PDF Cr|XMP [dx])")),
                 QStringList({"Title: T (XMP)", "Author: A (XMP)",
                              "PDF Creation Date: 2/3/01 4:05 AM UTC (XMP)"}));
    }

    void findsUpperCaseNamesAndFilesInTheRoot() {
        const QString upper = pdf("A.PDF", {{"Title", "upper"}, {"Keywords", "k"}});
        addRows({upper});
        clickRow(0);
        QCOMPARE(preview(), QStringList({"Title: upper", "Keywords: k"}) + dateRows(upper));

        if (!QFileInfo(QStringLiteral("/")).isWritable()) {
            QSKIP("the root folder is not writable here");
        }
        const QString inRoot =
            QStringLiteral("/quillset-preview-%1.PDF").arg(qApp->applicationPid());
        QVERIFY(QFile::copy(upper, inRoot));
        addRows({inRoot});
        clickRow(1);
        const QStringList rows = preview();
        const QStringList dates = dateRows(inRoot);
        QFile::remove(inRoot);
        QCOMPARE(rows, QStringList({"Title: upper", "Keywords: k"}) + dates);
    }

    void dumpRowsInDumpOrderAndNoLeftOverDump() {
        // Title before Producer, and a key on the last line with no value line after it.
        program->useToolkitScript(QStringLiteral(
            "printf 'InfoBegin\\r\\nInfoKey: Title\\r\\nInfoValue: Old\\r\\nInfoBegin\\r\\n"
            "InfoKey: Producer\\r\\nInfoValue: P\\r\\nInfoBegin\\r\\nInfoKey: Author' > \"$4\""));
        const QString path = pdf("plain.pdf", {{"Subject", "S"}});
        addRows({path});
        clickRow(0);
        QCOMPARE(preview(), QStringList({"Title: Old", "Producer: P"}) + dateRows(path));
        QVERIFY(!QFile::exists(dumpFile()));

        // A dump left by an interrupted run is no file's fields: the toolkit's failure shows.
        removeToolkit();
        writeFile(dumpFile(), "InfoKey: Author\nInfoValue: A\n");
        clickRow(0);
        QCOMPARE(preview().size(), 1);
        QVERIFY2(preview()[0].startsWith("Cannot be read: the toolkit could not be started"),
                 qPrintable(preview()[0]));
        QVERIFY(!QFile::exists(dumpFile()));
    }

    // The preview follows the current row, moved by keys as by clicks; only a click (or Enter)
    // asks for a password. A file that cannot be read says why in one row; one that left the list,
    // nothing.
    void followsTheKeysAndSaysWhyAFileCannotBeRead() {
        const QString plain = pdf("plain.pdf", {{"Title", "Plain"}});
        const QString locked = pdf("locked.pdf", {{"Title", "Secret"}, {"Company", "Hidden Co"}},
                                   TestPdf::Encryption::Aes256);
        const QString damaged = docs->filePath("damaged.pdf");
        writeFile(damaged, "%PDF-1.7\nnothing more\n");
        const QString gone = pdf("gone.pdf", {});
        addRows({plain, locked, damaged, gone});
        QVERIFY(QFile::remove(gone));
        QTreeWidget* files = list("ListView1");
        clickRow(0);
        QCOMPARE(preview().value(0), QStringLiteral("Title: Plain"));
        QTest::keyClick(files, Qt::Key_Down);
        QCOMPARE(preview(),
                 QStringList({"Password protected: tick the password option and click again"}));
        QTest::keyClick(files, Qt::Key_Down);
        QCOMPARE(preview().size(), 1);
        QVERIFY2(preview()[0].startsWith("Cannot be read: ") && !preview()[0].contains(damaged),
                 qPrintable(preview()[0]));
        QTest::keyClick(files, Qt::Key_Down);
        QCOMPARE(preview(),
                 QStringList({"Gone: the file was deleted or moved since it was listed"}));

        form->findChild<QCheckBox*>("Check1")->setChecked(true);
        QTest::keyClick(files, Qt::Key_Up);
        QTest::keyClick(files, Qt::Key_Up);
        QCOMPARE(preview(),
                 QStringList({"Password protected: click the file to enter its password"}));
        QVERIFY(dialogs->shown().size() == 1);  // the open-file dialog only
        dialogs->answer(QStringLiteral("pw"));
        QTest::keyClick(files, Qt::Key_Return);  // as a click
        const auto shown = dialogs->shown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].title, QStringLiteral("Input Password"));
        QVERIFY(shown[0].secret && shown[0].text.contains(locked));
        QCOMPARE(preview().value(0), QStringLiteral("Title: Secret"));
        QCOMPARE(preview().last(), QStringLiteral("Company: Hidden Co"));  // with the password

        // Delete takes the next row, and the preview follows it.
        QTest::keyClick(files, Qt::Key_Delete);
        QCOMPARE(preview().size(), 1);
        QVERIFY2(preview()[0].startsWith("Cannot be read: "), qPrintable(preview()[0]));
        clickRow(0);
        QVERIFY(!preview().isEmpty());
        QTest::mouseClick(form->findChild<QPushButton*>("PushButton9"), Qt::LeftButton);
        QVERIFY(preview().isEmpty());
    }

    void clicksThatShowNothing() {
        useSlowToolkit(0);
        new QTreeWidgetItem(list("ListView2"), {"Title: earlier"});
        clickBesideRows();  // empty list
        QVERIFY(preview().isEmpty());

        form->findChild<QCheckBox*>("Check1")->setChecked(true);  // nothing to ask for
        const QString locked =
            pdf("locked.pdf", {{"Title", "secret"}}, TestPdf::Encryption::Aes256);
        addRows({locked});
        list("ListView1")->clearSelection();
        new QTreeWidgetItem(list("ListView2"), {"Title: earlier"});
        clickBesideRows();  // rows listed, none selected
        QVERIFY(preview().isEmpty());
        QVERIFY(runs().isEmpty());

        clickRow(0);  // asked, and no password given: no second run
        QCOMPARE(dialogs->shown().value(1).title, QStringLiteral("Input Password"));
        QCOMPARE(preview(),
                 QStringList({"Password protected: click the file to enter its password"}));
        QCOMPARE(runs(), QStringList({locked, "end"}));

        // A dump file that cannot be written.
        removeToolkit();
        QVERIFY(QDir(program->tempFolder()).mkdir(QStringLiteral("result.txt")));
        clickRow(0);
        QVERIFY(preview().value(0).startsWith("Cannot be read: "));
        QVERIFY(QDir(program->tempFolder()).rmdir(QStringLiteral("result.txt")));
    }

    void clicksAndChangesDuringTheWait() {
        useSlowToolkit(0.4);
        const QString first = pdf("first.pdf", {{"Title", "First"}});
        const QString second = pdf("second.pdf", {{"Title", "Second"}});
        addRows({first, second});

        // Another row clicked: held off, then shown; never two runs at once.
        Qt::CursorShape during = Qt::ArrowCursor;
        QTimer::singleShot(150, this, [&] {
            during = form->cursor().shape();
            clickRow(1);
        });
        clickRow(0);
        QCOMPARE(during, Qt::WaitCursor);
        // The second file's dump, then its hidden-metadata run.
        QCOMPARE(runs(), QStringList({first, "end", second, "end", second, "end"}));
        QCOMPARE(preview(), QStringList({"Title: Second"}) + dateRows(second));

        // The selection moved without a click: the preview follows it.
        QTimer::singleShot(150, this, [&] { list("ListView1")->setCurrentItem(nullptr); });
        clickRow(0);
        QVERIFY(preview().isEmpty());

        // The list cleared: its file left the list, nothing shows.
        QTimer::singleShot(150, this, [&] {
            QTest::mouseClick(form->findChild<QPushButton*>("PushButton9"), Qt::LeftButton);
        });
        clickRow(0);
        QVERIFY(preview().isEmpty());
    }

    // What else the file carries follows the fields, from a run of its own: the fields are on
    // screen while it goes on.
    void showsWhatElseTheFileCarriesAfterTheFields() {
        useSlowToolkit(0.3);
        const QString path = pdf("revised.pdf", {{"Title", "Draft 1"}});
        TestPdf::appendInfoRevision(path, "<< /Title (Draft 2) /Company (Acme) >>");
        TestPdf::appendInfoRevision(path, "<< /Title (Final) /Company (Acme) >>");
        addRows({path});
        const QStringList fields = QStringList({"Title: Final"}) + dateRows(path);
        bool fieldsAlone = false;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, this, [&] { fieldsAlone |= preview() == fields; });
        ticker.start(5);
        clickRow(0);
        QVERIFY(fieldsAlone);
        QCOMPARE(preview(),
                 fields + QStringList({"Company: Acme", "Earlier revision keeps Title: Draft 2",
                                       "Earlier revision keeps Title: Draft 1"}));
    }
};

QTEST_MAIN(TestFieldPreview)
#include "TestFieldPreview.moc"
