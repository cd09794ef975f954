// SPDX-License-Identifier: GPL-3.0-or-later
#include "FieldPreview.h"
#include "ShellFolder.h"
#include "TestPdf.h"

#include <QDir>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class TestShellFolder : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;

    QString file(const char* name) const { return dir->filePath(QString::fromUtf8(name)); }

    void pdf(const char* name, const QMap<QString, QString>& info,
             TestPdf::Encryption encryption = TestPdf::Encryption::None) {
        TestPdf::make(dir->path(), name,
                      {.info = info, .encryption = encryption, .userPassword = "pw"});
    }

    // An item's text in the column with the given title, as a file browser would show it.
    static QString details(const ShellItem& item, const QString& title) {
        for (int column = 0; column < ShellFolder::kColumnCount; ++column) {
            if (ShellFolder::columnTitle(column) == title) {
                return ShellFolder::detailsOf(item, column);
            }
        }
        return QStringLiteral("<no column>");
    }

    QString details(const char* name, const QString& title) {
        const std::optional<ShellFolder> folder = ShellFolder::open(dir->path());
        for (const ShellItem& item : folder->items()) {
            if (item.name() == QString::fromUtf8(name)) {
                return details(item, title);
            }
        }
        return QStringLiteral("<no item>");
    }

private slots:
    void init() { dir = std::make_unique<QTemporaryDir>(); }

    void listsEveryEntrySortedIgnoringCase() {
        for (const char* name : {"b.pdf", "A.PDF", ".hidden.pdf", "c d.txt", "a.pdf"}) {
            TestPdf::writeBytes(file(name), "x");
        }
        QVERIFY(QDir(dir->path()).mkdir(QStringLiteral("Sub")));
        for (const QString& path : {dir->path(), dir->path() + QStringLiteral("/")}) {
            const std::optional<ShellFolder> folder = ShellFolder::open(path);
            QVERIFY(folder);
            QStringList names;
            for (const ShellItem& item : folder->items()) {
                names << item.name();
            }
            QCOMPARE(names.size(), 6);
            QCOMPARE(names.first(), QStringLiteral(".hidden.pdf"));
            QCOMPARE(names.mid(3), QStringList({"b.pdf", "c d.txt", "Sub"}));
            QCOMPARE(folder->items()[3].path(), file("b.pdf"));
        }
        const std::optional<ShellFolder> root = ShellFolder::open(QStringLiteral("/"));
        QVERIFY(root && !root->items().isEmpty());
        QVERIFY(!root->items().first().path().startsWith(QStringLiteral("//")));

        QVERIFY(!ShellFolder::open(QString()));
        QVERIFY(!ShellFolder::open(file("missing")));
        QVERIFY(!ShellFolder::open(file("b.pdf")));
    }

    void detailsOfAPdf() {
        // The PDF's fields are the toolkit's to read: a folder's listing reads none.
        pdf("Report.pdf", {{"Subject", "Straße – 東京 ✓"}, {"Keywords", "a, b"}});
        QCOMPARE(details("Report.pdf", "Name"), QStringLiteral("Report.pdf"));
        QCOMPARE(details("Report.pdf", "Type"), QStringLiteral("PDF File"));
        QVERIFY(!details("Report.pdf", "Size").isEmpty());
        QCOMPARE(details("Report.pdf", "Subject"), QString());

        const QFileInfo info(file("Report.pdf"));
        QCOMPARE(details("Report.pdf", "Date Modified"),
                 QLocale().toString(info.lastModified(), QLocale::ShortFormat));
        QCOMPARE(details("Report.pdf", "Date Created"),
                 info.birthTime().isValid()
                     ? QLocale().toString(info.birthTime(), QLocale::ShortFormat)
                     : QString());
        QCOMPARE(details("Report.pdf", "Some Column"), QStringLiteral("<no column>"));
    }

    void aFolderNamedLikeAPdf() {
        QVERIFY(QDir(dir->path()).mkdir(QStringLiteral("folder.pdf")));
        QCOMPARE(details("folder.pdf", "Type"), QStringLiteral("Folder"));
    }

    void shellRowsFindTheFileIgnoringCase() {
        QCOMPARE(FieldPreview::FolderOf(QStringLiteral("/docs/a.pdf")), QStringLiteral("/docs/"));
        QCOMPARE(FieldPreview::FolderOf(QStringLiteral("/a.pdf")), QStringLiteral("/"));
        QCOMPARE(FieldPreview::FolderOf(QStringLiteral("a.pdf")), QString());
        QVERIFY(FieldPreview::ShellRows(QStringLiteral("a.pdf"), {}).isEmpty());
        QVERIFY(FieldPreview::ShellRows(file("missing/a.pdf"), {}).isEmpty());

        pdf("A.PDF", {{"Subject", "upper"}, {"Keywords", "k"}});
        const int dates = QFileInfo(file("A.PDF")).birthTime().isValid() ? 2 : 1;
        const QStringList rows =
            FieldPreview::ShellRows(file("a.pdf"), {{"Subject", "upper"}, {"Keywords", "k"}});
        QCOMPARE(rows.size(), 2 + dates);
        QCOMPARE(rows.mid(0, 2), QStringList({"Subject: upper", "Keywords: k"}));
        QVERIFY(rows[2].startsWith(QStringLiteral("Modified Date: ")));
        QVERIFY(rows.last().startsWith(dates == 2 ? "Created Date: " : "Modified Date: "));

        // Names that differ in case only: the exact one is the file.
        pdf("a.pdf", {{"Subject", "lower"}});
        const QStringList lower = FieldPreview::ShellRows(file("a.pdf"), {{"Subject", "lower"}});
        QCOMPARE(lower.size(), 1 + dates);  // no keywords, no row for them
        QCOMPARE(lower[0], QStringLiteral("Subject: lower"));
        QVERIFY(FieldPreview::ShellRows(file("A.PDF"), {}).size() == dates);
    }
};

QTEST_GUILESS_MAIN(TestShellFolder)
#include "TestShellFolder.moc"
