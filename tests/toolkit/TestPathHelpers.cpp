// SPDX-License-Identifier: GPL-3.0-or-later
#include "PathHelpers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestPathHelpers : public QObject {
    Q_OBJECT

private slots:
    // fileNameOf rows: the expected name is whatever follows the last '/', so a path ending in '/'
    // ("/docs/", "/") and the empty path all give an empty name, and a backslash counts as an
    // ordinary character, not a separator.
    void fileNameOf_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        QTest::newRow("full path") << "/docs/a.pdf"
                                   << "a.pdf";
        QTest::newRow("bare name") << "a.pdf"
                                   << "a.pdf";
        QTest::newRow("folder") << "/docs/"
                                << "";
        QTest::newRow("root") << "/"
                              << "";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("root file") << "/a.pdf"
                                   << "a.pdf";
        QTest::newRow("backslash is a character") << "/docs/a\\b.pdf"
                                                  << "a\\b.pdf";
    }
    void fileNameOf() {
        // QFETCH reads the column of the same name from the current row of fileNameOf_data; the
        // type must match the one given to addColumn.
        QFETCH(QString, path);
        QFETCH(QString, name);
        QCOMPARE(FileNameOf(path), name);
    }

    // StripExtension rows: only the text from the last dot on is dropped, so "a.b.pdf" keeps "a.b"
    // and "Annual.Report.pdf" keeps "Annual.Report"; a name that is nothing but a dot and an
    // extension (".pdf") becomes empty rather than being kept whole.
    void stripExtension_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("base");
        QTest::newRow("two dots") << "a.b.pdf"
                                  << "a.b";
        QTest::newRow("no dot") << "README"
                                << "README";
        QTest::newRow("only a dot name") << ".pdf"
                                         << "";
        // A final dot with nothing after it still counts as an extension: "a." loses only the dot.
        QTest::newRow("final dot") << "a."
                                   << "a";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("Annual.Report") << "Annual.Report.pdf"
                                       << "Annual.Report";
    }
    void stripExtension() {
        QFETCH(QString, name);
        QFETCH(QString, base);
        QCOMPARE(StripExtension(name), base);
    }

    // JoinPath rows: the root folder "/" gives "/a.pdf" with no doubled separator, but any other
    // folder given with a final '/' keeps it, so "/a/" and "b" give "/a//b".
    void joinPath_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("joined");
        QTest::newRow("folder") << "/opt/quillset"
                                << "pdftk"
                                << "/opt/quillset/pdftk";
        QTest::newRow("root") << "/"
                              << "a.pdf"
                              << "/a.pdf";
        QTest::newRow("relative") << "tmp"
                                  << "info.txt"
                                  << "tmp/info.txt";
        QTest::newRow("doubled inside is kept") << "/a/"
                                                << "b"
                                                << "/a//b";
    }
    void joinPath() {
        QFETCH(QString, folder);
        QFETCH(QString, name);
        QFETCH(QString, joined);
        QCOMPARE(JoinPath(folder, name), joined);
        // Checked on every row because all the expected joins above are written with '/'.
        QCOMPARE(NativeSeparator(), QLatin1Char('/'));
    }

    // FileExists is true only for an entry named without a final separator: a file, or a folder
    // such as dir.path(); the same names with '/' appended, the root and the empty string are all
    // false.
    void fileExistsAndDeleteQuietly() {
        // QTemporaryDir removes the folder and everything in it when it goes out of scope.
        QTemporaryDir dir;
        // A space in the name makes sure names are passed whole.
        const QString file = dir.filePath(QStringLiteral("a b.pdf"));
        QVERIFY(!FileExists(file));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QVERIFY(FileExists(file));
        QVERIFY(FileExists(dir.path()));  // a folder named without a final separator
        QVERIFY(!FileExists(dir.path() + QLatin1Char('/')));
        QVERIFY(!FileExists(QStringLiteral("/")));
        QVERIFY(!FileExists(QString()));
        QVERIFY(!FileExists(file + QLatin1Char('/')));

        // The file is made read-only for its owner; on POSIX, removing an entry depends on the
        // folder's write permission, not the file's.
        QVERIFY(QFile::setPermissions(file, QFile::ReadOwner));  // read-only goes too
        DeleteFileQuietly(file);
        QVERIFY(!FileExists(file));
        // The second delete, the empty name and the folder must all return without a failure being
        // reported; DeleteFileQuietly gives no result to check, so only the absence of a test
        // failure counts.
        DeleteFileQuietly(file);
        DeleteFileQuietly(QString());
        DeleteFileQuietly(dir.path());  // a folder is not removed, and no failure shows
        QVERIFY(QDir(dir.path()).exists());
    }
};

// QTEST_GUILESS_MAIN builds main() with a QCoreApplication, so these tests need no display.
QTEST_GUILESS_MAIN(TestPathHelpers)
#include "TestPathHelpers.moc"
