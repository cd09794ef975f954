// SPDX-License-Identifier: GPL-3.0-or-later
#include "Form1.h"
#include "Settings.h"
#include "StartedProgram.h"
#include "TestPdf.h"

#include <QDesktopServices>
#include <QDir>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>

#include <memory>

// Filling the list from a folder tree, by dropping files and folders, and from the samples.
class TestFillList : public QObject {
    Q_OBJECT

    std::unique_ptr<StartedProgram> program;
    // Points into the program made in init, so it is renewed on each init and must not outlive
    // cleanup.
    ScriptedDialogs* dialogs = nullptr;
    std::unique_ptr<QTemporaryDir> tree;
    std::unique_ptr<QTemporaryDir> userData;  // XDG_DATA_HOME, where the sample copies go
    // URLs that QDesktopServices was asked to open for the file scheme, caught by openUrl instead
    // of launching anything.
    QList<QUrl> opened;

    QString at(const QString& relative) const { return tree->filePath(relative); }

    // Three levels below the top, with names a listing must sort and filter right.
    void makeTree() {
        // Names that test case, tildes, leading dots, spaces, non-ASCII, three levels of depth, a
        // hidden folder and a name without extension.
        for (const char* name : {"b.PDF", "A.pdf", "~lock.pdf", "x~y.pdf", ".hidden.pdf",
                                 "notes.txt", "space name.pdf", "ünï cødé.pdf", "Zeta/z.pdf",
                                 "Zeta/deep/d.pdf", "Zeta/deep/deeper/e.pdf", "alpha/al.pdf",
                                 "alpha/README", "alpha/beta/b.pdf", ".secret/s.pdf"}) {
            TestPdf::writeBytes(at(QString::fromUtf8(name)));
        }
        // A link from alpha back to the top. No expected scan row lies under alpha/loop, so the
        // walk does not follow it.
        QVERIFY(QFile::link(tree->path(), at("alpha/loop")));
    }

    // Two answers are queued, then the button is clicked: the extension for the prompt, then the
    // folder for the picker.
    void scan(const QString& extension, const QString& folder) {
        dialogs->answer(extension);
        dialogs->answer(folder);
        QTest::mouseClick(program->find<QPushButton>("PushButton4"), Qt::LeftButton);
    }

    // A drag over the list, then the drop when it was taken; the action the list took.
    Qt::DropAction drop(QMimeData* data) {
        QWidget* viewport = program->find<QTreeWidget>("ListView1")->viewport();
        const QPoint pos(10, 10);
        const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;
        QDragEnterEvent enter(pos, offered, data, Qt::LeftButton, {});
        // Move is proposed, so a returned CopyAction shows that the list picked the action itself.
        enter.setDropAction(Qt::MoveAction);
        QCoreApplication::sendEvent(viewport, &enter);
        if (!enter.isAccepted() || enter.dropAction() == Qt::IgnoreAction) {
            return Qt::IgnoreAction;
        }
        QDropEvent dropped(pos, offered, data, Qt::LeftButton, {});
        dropped.setDropAction(Qt::MoveAction);
        QCoreApplication::sendEvent(viewport, &dropped);
        // Delivers meta-calls already posted to the form, so work the drop queued has run before
        // the caller reads the rows.
        QCoreApplication::sendPostedEvents(&program->form(), QEvent::MetaCall);
        return dropped.isAccepted() ? dropped.dropAction() : Qt::IgnoreAction;
    }

    Qt::DropAction dropPaths(const QStringList& paths) {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& path : paths) {
            urls << QUrl::fromLocalFile(path);
        }
        data.setUrls(urls);
        return drop(&data);
    }

    QStringList paths(const QStringList& relative) const {
        QStringList full;
        for (const QString& r : relative) {
            full << at(r);
        }
        return full;
    }

    // Queues the answer for the open-the-folder question, then clicks the samples button.
    void clickSamples(QMessageBox::StandardButton answer) {
        dialogs->answer(QVariant::fromValue(answer));
        QTest::mouseClick(program->find<QPushButton>("PushButton10"), Qt::LeftButton);
    }

public slots:
    void openUrl(const QUrl& url) { opened << url; }

private slots:
    void init() {
        program = std::make_unique<StartedProgram>();
        dialogs = &program->dialogs();
        tree = std::make_unique<QTemporaryDir>();
        makeTree();
        userData = std::make_unique<QTemporaryDir>();
        // Redirects the user data folder, so sample copies land in this test's own temporary
        // folder.
        qputenv("XDG_DATA_HOME", QFile::encodeName(userData->path()));
        opened.clear();
        // QDesktopServices::openUrl on file URLs now calls openUrl on this object.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "openUrl");
    }

    void cleanup() {
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        program.reset();
    }

    // --- scan a folder ---

    void scanAddsMatchingFilesLevelByLevel() {
        scan("pdf", tree->path());
        // Level by level: all top-level files first, then level one, then deeper, each level
        // sorted without regard to case. A leading tilde is left out, while a leading-dot file is
        // kept. A hidden folder is not walked. The extension matches whatever its case.
        QCOMPARE(program->rows(),
                 paths({".hidden.pdf", "A.pdf", "b.PDF", "space name.pdf", "x~y.pdf",
                        QString::fromUtf8("ünï cødé.pdf"), "alpha/al.pdf", "Zeta/z.pdf",
                        "alpha/beta/b.pdf", "Zeta/deep/d.pdf", "Zeta/deep/deeper/e.pdf"}));

        const auto shown = dialogs->shown();
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[0].kind, Dialogs::Kind::Input);
        QCOMPARE(shown[0].title, QStringLiteral("Quillset"));
        // The prompt separates its lines with two bare CRs.
        QCOMPARE(shown[0].text, QStringLiteral("Enter file extension to load:\r\r(* for all files, "
                                               "txt for all txt files, doc for all doc files, "
                                               "etc.)"));
        QCOMPARE(shown[0].defaultText, QStringLiteral("pdf"));
        QCOMPARE(shown[1].kind, Dialogs::Kind::Folder);
        QCOMPARE(shown[1].title, QStringLiteral("Please select folder:"));
        // The busy cursor is gone once the scan ends.
        QCOMPARE(program->form().cursor().shape(), Qt::ArrowCursor);
    }

    void scanWithStarAddsEveryExtensionAndTwiceAddsTwice() {
        scan("*", at("alpha"));
        scan("*", at("alpha"));
        // A name without an extension is one of "every file".
        QCOMPARE(program->rows(), paths({"alpha/al.pdf", "alpha/README", "alpha/beta/b.pdf",
                                         "alpha/al.pdf", "alpha/README", "alpha/beta/b.pdf"}));
        program->form().fileList().clear();
        scan("txt", tree->path());
        QCOMPARE(program->rows(), paths({"notes.txt"}));
        QCOMPARE(GetSetting("Extension", {}), QStringLiteral("txt"));
        // Index 4 is the third scan's prompt: it still offers "pdf" although "txt" was stored.
        QCOMPARE(dialogs->shown()[4].defaultText, QStringLiteral("pdf"));  // never the stored one
    }

    void cancelAtPromptOrPicker() {
        QPushButton* button = program->find<QPushButton>("PushButton4");
        // With no answers queued, the prompt is cancelled: no picker follows and no setting is
        // written.
        QTest::mouseClick(button, Qt::LeftButton);  // every box cancelled
        QCOMPARE(dialogs->shown().size(), 1);       // no picker
        QVERIFY(GetSetting("Extension", "none") == "none");
        dialogs->answer("doc");
        QTest::mouseClick(button, Qt::LeftButton);
        // The extension is stored as soon as it is answered, even though the picker is then
        // cancelled.
        QCOMPARE(GetSetting("Extension", {}), QStringLiteral("doc"));
        QCOMPARE(dialogs->shown().size(), 2);  // prompt and picker; nothing reported
        QVERIFY(program->rows().isEmpty());
    }

    void windowIsServedWhileTheScanRuns() {
        int servedWhileBusy = 0;
        QTimer tick;
        // An interval of 0 fires on each pass of the event loop, so any tick seeing the wait
        // cursor proves events were served mid-scan.
        tick.setInterval(0);
        connect(&tick, &QTimer::timeout,
                [&] { servedWhileBusy += program->form().cursor().shape() == Qt::WaitCursor; });
        tick.start();
        scan("pdf", tree->path());
        QVERIFY(servedWhileBusy > 0);
    }

    // --- drop files and folders ---

    // Files whatever their kind, folders walked once each, in the order of the drop.
    void droppedFilesAndFoldersKeepTheirOrder() {
        const QStringList files = paths({"notes.txt", "~lock.pdf", "A.pdf"});
        // Dropped files are taken whatever their extension or tilde, in drop order, as a copy.
        QCOMPARE(dropPaths(files), Qt::CopyAction);  // never a move: the source keeps its files
        QCOMPARE(program->rows(), files);
        program->form().fileList().clear();
        dropPaths(paths({"Zeta", "A.pdf", "alpha", ".secret"}));
        // Dropped folders are walked with every file kept, README included, and the link in alpha
        // is not followed. A dropped hidden folder is not walked; its own path becomes the row.
        QCOMPARE(program->rows(),
                 paths({"Zeta/z.pdf", "Zeta/deep/d.pdf", "Zeta/deep/deeper/e.pdf", "A.pdf",
                        "alpha/al.pdf", "alpha/README", "alpha/beta/b.pdf", ".secret"}));
        QVERIFY(dialogs->shown().isEmpty());
    }

    void dragWithoutFilesIsRefused() {
        QMimeData text;
        text.setText(at("A.pdf"));
        QCOMPARE(drop(&text), Qt::IgnoreAction);
        QMimeData web;
        // Neither plain text naming a local file nor a remote URL is accepted.
        web.setUrls({QUrl("https://example.org/a.pdf")});
        QCOMPARE(drop(&web), Qt::IgnoreAction);
        QVERIFY(program->rows().isEmpty());
    }

    // --- load the samples ---

    // Copies in the user's own folder, made once and again where one went missing; a copy the
    // user changed stays as it is, and the installed originals are never touched.
    void samplesAreCopiesOfTheUsersOwnAppendedOnEachClick() {
        const QString originals = QDir(program->programFolder()).filePath("Samples");
        for (const char* name : {"one.pdf", "~two.pdf", ".three.pdf", "sub/four.pdf"}) {
            // Each original holds its own name as content, so the copies can be checked against
            // it.
            TestPdf::writeBytes(originals + "/" + name, name);
        }
        // The first click makes the copies but, answered No, opens nothing.
        clickSamples(QMessageBox::No);
        const QString copies = userData->filePath("TestFillList/Samples");
        QFile::remove(copies + "/~two.pdf");
        QFile changed(copies + "/one.pdf");
        QVERIFY(changed.open(QIODevice::Append) && changed.write("changed") == 7);
        changed.close();
        // The second click remakes the deleted ~two.pdf copy but keeps the changed one.
        clickSamples(QMessageBox::Yes);
        const QStringList once{copies + "/.three.pdf", copies + "/one.pdf", copies + "/~two.pdf"};
        // Each click appends the three top-level copies, sorted the same way, tilde names
        // included; the subfolder's file is not listed.
        QCOMPARE(program->rows(), once + once);
        QVERIFY(TestPdf::readBytes(copies + "/one.pdf").endsWith("changed"));
        QCOMPARE(TestPdf::readBytes(copies + "/~two.pdf"), QByteArray("~two.pdf"));
        QCOMPARE(TestPdf::readBytes(originals + "/one.pdf"), QByteArray("one.pdf"));
        const auto shown = dialogs->shown();
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[0].text,
                 QStringLiteral("Would you like this software to open the folder where these "
                                "sample files are stored (so that you can view them before "
                                "working with them)?"));
        QCOMPARE(shown[0].title, QStringLiteral("Quillset"));
        QCOMPARE(shown[0].icon, QMessageBox::NoIcon);
        QCOMPARE(shown[0].buttons, QMessageBox::Yes | QMessageBox::No);
        // Only the click answered Yes opens the folder, and it opens the copies, not the
        // originals.
        QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(copies)});

        // With no program to open folders, the box says where the samples are.
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        clickSamples(QMessageBox::Yes);
        const auto told = dialogs->shown();
        // The question and a second box whose text ends with CRLF and the copies folder.
        QVERIFY2(told.size() == 2 && told[1].text.endsWith("\r\n" + copies),
                 qPrintable(told.value(1).text));
    }

    void missingSampleFolderStillAsks() {
        // Without an installed sample folder, the question is still asked and the folder opened,
        // but no rows are added.
        clickSamples(QMessageBox::Yes);
        QVERIFY(program->rows().isEmpty());
        QCOMPARE(dialogs->shown().size(), 1);
        QCOMPARE(opened.size(), 1);
    }

    // A sample folder that cannot be made: one box naming it, nothing added, nothing opened.
    void sampleFolderThatCannotBeMadeSaysSo() {
        TestPdf::writeBytes(QDir(program->programFolder()).filePath("Samples/one.pdf"));
        const QString copies = userData->filePath("TestFillList/Samples");
        // A plain file at the copies path stops that folder from being made.
        TestPdf::writeBytes(copies);  // a file in the way
        clickSamples(QMessageBox::Yes);
        const auto shown = dialogs->shown();
        QVERIFY(shown.size() == 1 && shown[0].text.contains(copies));
        QVERIFY(program->rows().isEmpty() && opened.isEmpty());
    }

    void builtSamplesShowVariedFields() {
        const QDir samples(QStringLiteral(QUILLSET_BUILT_SAMPLES));
        const QStringList names = samples.entryList(QDir::Files | QDir::Hidden);
        // Between three and five built samples, each a .pdf.
        QVERIFY(names.size() >= 3 && names.size() <= 5);
        int withoutInfo = 0, nonAscii = 0, withXmp = 0;
        for (const QString& name : names) {
            const QString path = samples.filePath(name);
            QVERIFY(name.endsWith(".pdf"));
            const auto info = TestPdf::readInfo(path);
            withoutInfo += info.isEmpty();
            for (const QString& value : info) {
                // Only characters above U+00FF count, so Latin-1 accents alone do not make a value
                // count here.
                nonAscii += std::any_of(value.begin(), value.end(),
                                        [](QChar c) { return c.unicode() > 0xff; });
            }
            withXmp += TestPdf::readBytes(path).contains("<x:xmpmeta");
        }
        // Exactly one sample has no info fields and exactly one carries an XMP packet.
        QCOMPARE(withoutInfo, 1);
        QVERIFY(nonAscii > 0);
        QCOMPARE(withXmp, 1);
    }
};

// Unlike the core tests, a full application is started, since the form's widgets need one.
QTEST_MAIN(TestFillList)
#include "TestFillList.moc"
