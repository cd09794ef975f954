#include "FieldPreview.h"
#include "PdfInfoReader.h"
#include "ShellFolder.h"
#include "TestPdf.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

namespace {

int columnOf(const QString& title) {
    for (int column = 0; column < ShellFolder::kColumnCount; ++column) {
        if (ShellFolder::columnTitle(column) == title) {
            return column;
        }
    }
    return -1;
}

void writeText(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

}  // namespace

class TestShellFolder : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> tempDir;
    QTemporaryDir* dir = nullptr;

    QString pdf(const QString& name, const QMap<QString, QString>& info,
                TestPdf::Encryption encryption = TestPdf::Encryption::None,
                const QString& userPassword = {}) {
        const QString path = dir->filePath(name);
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

    QString details(const QString& folder, const QString& name, const QString& title) {
        const std::optional<ShellFolder> shell = ShellFolder::open(folder);
        if (!shell) {
            return QStringLiteral("<no folder>");
        }
        for (const ShellItem& item : shell->items()) {
            if (item.name() == name) {
                return ShellFolder::detailsOf(item, columnOf(title));
            }
        }
        return QStringLiteral("<no item>");
    }

private slots:
    void init() {
        tempDir = std::make_unique<QTemporaryDir>();
        dir = tempDir.get();
        QVERIFY(dir->isValid());
    }

    void listsEveryEntrySortedIgnoringCase() {
        QTemporaryDir folder;
        for (const char* name : {"b.pdf", "A.PDF", ".hidden.pdf", "c d.txt", "a.pdf"}) {
            writeText(folder.filePath(QString::fromLatin1(name)), "x");
        }
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("Sub")));

        for (const QString& path : {folder.path(), folder.path() + QStringLiteral("/")}) {
            const std::optional<ShellFolder> shell = ShellFolder::open(path);
            QVERIFY(shell);
            QStringList names;
            for (const ShellItem& item : shell->items()) {
                names << item.name();
            }
            QCOMPARE(names.size(), 6);
            QCOMPARE(names.first(), QStringLiteral(".hidden.pdf"));
            QCOMPARE(names.mid(3), QStringList({"b.pdf", "c d.txt", "Sub"}));
            QCOMPARE(shell->items()[3].path(), folder.filePath(QStringLiteral("b.pdf")));
        }

        const std::optional<ShellFolder> root = ShellFolder::open(QStringLiteral("/"));
        QVERIFY(root);
        QVERIFY(!root->items().isEmpty());
        QVERIFY(!root->items().first().path().startsWith(QStringLiteral("//")));
    }

    void foldersThatCannotBeListedGiveNothing() {
        writeText(dir->filePath(QStringLiteral("plain.pdf")), "x");
        QVERIFY(!ShellFolder::open(QString()));
        QVERIFY(!ShellFolder::open(dir->filePath(QStringLiteral("missing"))));
        QVERIFY(!ShellFolder::open(dir->filePath(QStringLiteral("plain.pdf"))));
        QVERIFY(FieldPreview::ShellRows(dir->filePath(QStringLiteral("missing/a.pdf"))).isEmpty());
        QVERIFY(FieldPreview::ShellRows(QStringLiteral("a.pdf")).isEmpty());
    }

    void columnsHaveFixedTitles() {
        QCOMPARE(ShellFolder::columnTitle(0), QStringLiteral("Name"));
        QCOMPARE(ShellFolder::columnTitle(1), QStringLiteral("Size"));
        QCOMPARE(ShellFolder::columnTitle(2), QStringLiteral("Type"));
        QStringList titles;
        for (int column = 0; column < ShellFolder::kColumnCount; ++column) {
            titles << ShellFolder::columnTitle(column);
        }
        for (const char* title : {"Subject", "Keywords", "Date Modified", "Date Created"}) {
            QCOMPARE(titles.count(QString::fromLatin1(title)), 1);
        }
        QVERIFY(ShellFolder::columnTitle(40).isEmpty());
        QVERIFY(ShellFolder::columnTitle(41).isEmpty());
        QVERIFY(ShellFolder::columnTitle(-1).isEmpty());
    }

    void pdfDetailsAndFileTimes() {
        const QString subject = QStringLiteral("Straße – 東京 ✓");
        pdf(QStringLiteral("Report.pdf"),
            {{"Subject", subject}, {"Keywords", "a, b"}, {"Title", "T"}, {"Author", "Ann"}});
        const QString folder = dir->path();
        QCOMPARE(details(folder, "Report.pdf", "Name"), QStringLiteral("Report.pdf"));
        QCOMPARE(details(folder, "Report.pdf", "Type"), QStringLiteral("PDF File"));
        QVERIFY(!details(folder, "Report.pdf", "Size").isEmpty());
        QCOMPARE(details(folder, "Report.pdf", "Subject"), subject);
        QCOMPARE(details(folder, "Report.pdf", "Keywords"), QStringLiteral("a, b"));

        const QFileInfo info(dir->filePath(QStringLiteral("Report.pdf")));
        QCOMPARE(details(folder, "Report.pdf", "Date Modified"),
                 QLocale().toString(info.lastModified(), QLocale::ShortFormat));
        const QString created = details(folder, "Report.pdf", "Date Created");
        if (info.birthTime().isValid()) {
            QCOMPARE(created, QLocale().toString(info.birthTime(), QLocale::ShortFormat));
        } else {
            QVERIFY(created.isEmpty());
        }
    }

    void unreadablePdfsGiveNoFields() {
        pdf(QStringLiteral("locked.pdf"), {{"Subject", "secret"}}, TestPdf::Encryption::Aes256,
            QStringLiteral("pw"));
        pdf(QStringLiteral("owner-only.pdf"), {{"Subject", "open"}}, TestPdf::Encryption::Rc4_128);
        writeText(dir->filePath(QStringLiteral("text.pdf")), "Subject: no PDF at all\n");
        writeText(dir->filePath(QStringLiteral("broken.pdf")), "%PDF-1.4\n1 0 obj <<\n");
        QVERIFY(QDir(dir->path()).mkdir(QStringLiteral("folder.pdf")));

        QVERIFY(PdfInfoReader::read(dir->filePath(QStringLiteral("locked.pdf"))).isEmpty());
        QCOMPARE(PdfInfoReader::read(dir->filePath(QStringLiteral("owner-only.pdf")))
                     .value(QStringLiteral("Subject")),
                 QStringLiteral("open"));
        for (const char* name : {"text.pdf", "broken.pdf", "folder.pdf", "missing.pdf"}) {
            QVERIFY2(PdfInfoReader::read(dir->filePath(QString::fromLatin1(name))).isEmpty(), name);
        }
        QCOMPARE(details(dir->path(), "folder.pdf", "Type"), QStringLiteral("Folder"));
        QVERIFY(details(dir->path(), "folder.pdf", "Size").isEmpty());
        QVERIFY(details(dir->path(), "locked.pdf", "Subject").isEmpty());
    }

    void readingLeavesTheFileAsItWas() {
        const QString path = pdf(QStringLiteral("keep.pdf"), {{"Subject", "s"}});
        const QByteArray before = TestPdf::readBytes(path);
        const QDateTime modified = QFileInfo(path).lastModified();
        QCOMPARE(PdfInfoReader::read(path).value(QStringLiteral("Subject")), QStringLiteral("s"));
        QCOMPARE(TestPdf::readBytes(path), before);
        QCOMPARE(QFileInfo(path).lastModified(), modified);
        QCOMPARE(QDir(dir->path()).entryList(QDir::Files), QStringList({"keep.pdf"}));
    }

    void anItemReadsItsPdfOnce() {
        const QString path = pdf(QStringLiteral("once.pdf"), {{"Subject", "1"}, {"Keywords", "1"}});
        const std::optional<ShellFolder> shell = ShellFolder::open(dir->path());
        QVERIFY(shell);
        const ShellItem& item = shell->items().first();
        QCOMPARE(ShellFolder::detailsOf(item, columnOf("Subject")), QStringLiteral("1"));
        pdf(QStringLiteral("once.pdf"), {{"Subject", "2"}, {"Keywords", "2"}});
        QCOMPARE(ShellFolder::detailsOf(item, columnOf("Keywords")), QStringLiteral("1"));
        QCOMPARE(ShellFolder::detailsOf(shell->items().first(), columnOf("Keywords")),
                 QStringLiteral("1"));  // the copy shares what was read
        QCOMPARE(PdfInfoReader::read(path).value(QStringLiteral("Keywords")), QStringLiteral("2"));
    }

    void shellRowsFindTheFileIgnoringCase() {
        QCOMPARE(FieldPreview::FolderOf(QStringLiteral("/docs/a.pdf")), QStringLiteral("/docs/"));
        QCOMPARE(FieldPreview::FolderOf(QStringLiteral("/a.pdf")), QStringLiteral("/"));
        QCOMPARE(FieldPreview::FolderOf(QStringLiteral("a.pdf")), QString());

        pdf(QStringLiteral("A.PDF"), {{"Subject", "upper"}, {"Keywords", "k"}});
        const bool birthTimes =
            QFileInfo(dir->filePath(QStringLiteral("A.PDF"))).birthTime().isValid();
        const QStringList rows = FieldPreview::ShellRows(dir->filePath(QStringLiteral("a.pdf")));
        QCOMPARE(rows.size(), birthTimes ? 4 : 3);
        QCOMPARE(rows[0], QStringLiteral("Subject: upper"));
        QCOMPARE(rows[1], QStringLiteral("Keywords: k"));
        QVERIFY(rows[2].startsWith(QStringLiteral("Modified Date: ")));
        if (birthTimes) {
            QVERIFY(rows[3].startsWith(QStringLiteral("Created Date: ")));
        }

        // Two names that differ in case only: the exact one is the file.
        pdf(QStringLiteral("a.pdf"), {{"Subject", "lower"}});
        const QStringList lower = FieldPreview::ShellRows(dir->filePath(QStringLiteral("a.pdf")));
        QCOMPARE(lower.size(), birthTimes ? 3 : 2);  // no keywords, so no row for them
        QCOMPARE(lower[0], QStringLiteral("Subject: lower"));
        QCOMPARE(FieldPreview::ShellRows(dir->filePath(QStringLiteral("A.PDF")))[0],
                 QStringLiteral("Subject: upper"));

        QVERIFY(FieldPreview::ShellRows(dir->filePath(QStringLiteral("b.pdf"))).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestShellFolder)
#include "TestShellFolder.moc"
