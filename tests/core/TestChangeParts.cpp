// SPDX-License-Identifier: GPL-3.0-or-later
#include "FieldChoices.h"
#include "HandlerFailure.h"
#include "RunSummary.h"
#include "SideFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// QVERIFY inside a void helper only returns from the helper, so the calling test keeps running
// after a failed open, though the failure is already recorded. Opening WriteOnly truncates, so
// shorter new bytes leave none of the old ones behind.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// An unopenable file gives a marker text instead of empty bytes, so a failed read shows up plainly
// in a comparison's output.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// Bytes that pass for a toolkit's output: a header and the size of a page-less PDF.
QByteArray pdfLike(const QByteArray& tag, int size = 120) {
    // leftJustified pads with '%' and never truncates. For example, tag "new" gives the 13 bytes
    // "%PDF-1.7\nnew\n", and 107 '%' bring it to the default 120. Equal sizes make two tags the
    // same length, which the same-size failure rows rely on.
    return ("%PDF-1.7\n" + tag + "\n").leftJustified(size, '%');
}

// The result of ::stat is not checked, so a path that cannot be stat'ed yields a zero-filled
// struct.
struct stat statOf(const QString& path) {
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st;
}

}  // namespace

// One temporary folder is shared by every test function. Rows that write into it give their files
// distinct names.
class TestChangeParts : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

private slots:
    // "Change to:" wins over the file name and keeps the text as typed; the fields come in
    // their order, the title from a name that is all extension empty.
    void infoFieldsFromTheChoices() {
        // A default FieldChoices has nothing ticked and no title from the file name, so it yields
        // no fields at all.
        QVERIFY(FieldChoices().infoFields(QStringLiteral("/d/a.pdf")).isEmpty());
        FieldChoices chosen;
        chosen.titleFromFileName = true;
        // The index picks the key in the fixed order the last block checks: 0 Title, 3 Keywords, 6
        // CreationDate, 7 ModDate. A ticked field with an empty box is still written, and an
        // unticked one is left out whatever its text.
        chosen.fields[0] = {true, QStringLiteral("  My Title  ")};
        chosen.fields[3] = {true, QString()};  // "Change to:" with an empty box
        chosen.fields[6] = {true, QStringLiteral("D:20240101120000Z")};
        chosen.fields[7] = {false, QStringLiteral("ignored")};
        QCOMPARE(chosen.infoFields(QStringLiteral("/d/a.pdf")),
                 QList<InfoField>({{"Title", "  My Title  "},
                                   {"Keywords", ""},
                                   {"CreationDate", "D:20240101120000Z"}}));
        FieldChoices byName;
        byName.titleFromFileName = true;
        // The folder "d.x" lends no extension. The name ".pdf" is all extension, so the title is
        // empty but still present.
        QCOMPARE(byName.infoFields(QStringLiteral("/d.x/.pdf")), QList<InfoField>({{"Title", ""}}));

        // With all eight ticked and no text, every key appears once, always in this order.
        FieldChoices all;
        for (auto& field : all.fields) {
            field.changeTo = true;
        }
        QStringList keys;
        for (const InfoField& field : all.infoFields(QStringLiteral("/d/a.pdf"))) {
            keys << field.first;
        }
        QCOMPARE(keys, QStringList({"Title", "Subject", "Author", "Keywords", "Creator", "Producer",
                                    "CreationDate", "ModDate"}));
    }

    // --- the replacement of a file by its side file ---

    void replacesAndKeepsPermissionBits_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("hardLinked");
        QTest::addColumn<int>("newSize");  // against the old 4,000 bytes
        // Each permission row starts from a 4,000-byte file and gets a 120-byte one.
        QTest::newRow("private 0600") << 0600 << false << 120;
        QTest::newRow("read-only 0444") << 0444 << false << 120;
        QTest::newRow("shared 0664") << 0664 << false << 120;
        // In place: a shorter document leaves none of the old tail.
        QTest::newRow("hard-linked, shorter") << 0640 << true << 120;
        QTest::newRow("hard-linked, longer") << 0640 << true << 9000;
    }
    void replacesAndKeepsPermissionBits() {
        QFETCH(int, mode);
        QFETCH(bool, hardLinked);
        QFETCH(int, newSize);
        // The name carries the mode in decimal and the new size, so each row has its own file. For
        // example, 0640 becomes 416, giving "doc 416 120.pdf" and "doc 416 9000.pdf".
        const QString file = dir.filePath(QStringLiteral("doc %1 %2.pdf").arg(mode).arg(newSize));
        const QString otherName = file + QStringLiteral(".link");
        writeFile(file, pdfLike("old", 4000));
        if (hardLinked) {
            // The second name is linked before chmod and chown, so both names share the inode
            // whose mode and group are then set.
            QVERIFY(::link(QFile::encodeName(file).constData(),
                           QFile::encodeName(otherName).constData()) == 0);
        }
        // With 0444 even the owner cannot write through this name, yet the replacement must still
        // go through.
        QVERIFY(::chmod(QFile::encodeName(file).constData(), mode_t(mode)) == 0);
        // Only the group differs from whoever runs this: it is kept all the same.
        gid_t groups[64];
        const int groupCount = ::getgroups(64, groups);
        // Root picks 65534. Others pick their second group, or their own effective group when
        // there is none or getgroups fails with -1. In that last case the group kept is just the
        // usual one.
        const gid_t otherGroup = ::geteuid() == 0 ? 65534
                                 : groupCount > 1 ? groups[1]
                                                  : ::getegid();
        QVERIFY(::chown(QFile::encodeName(file).constData(), ::geteuid(), otherGroup) == 0);
        // Taken after chown, so mode, owner and group as set above are what must survive.
        const struct stat before = statOf(file);
        QString sidePath;
        {
            SideFile side(file);
            sidePath = side.path();
            QCOMPARE(QFileInfo(sidePath).absolutePath(), dir.path());
            QVERIFY(QFileInfo(sidePath).fileName().startsWith(QLatin1Char('.')));
            QCOMPARE(QFileInfo(sidePath).size(), 0);
            writeFile(sidePath, pdfLike("new", newSize));
            side.replaceTarget();
        }
        QCOMPARE(readFile(file), pdfLike("new", newSize));
        QVERIFY(!QFile::exists(sidePath));
        const struct stat after = statOf(file);
        QCOMPARE(after.st_mode, before.st_mode);
        QCOMPARE(after.st_uid, before.st_uid);
        QCOMPARE(after.st_gid, before.st_gid);
        if (hardLinked) {
            // The same inode, and new bytes seen through the other name, show the content was
            // rewritten in place. For the 120-byte row, the whole-file comparison also proves the
            // old 4,000-byte tail is gone.
            QCOMPARE(after.st_ino, before.st_ino);
            QCOMPARE(readFile(otherName), pdfLike("new", newSize));
        }
    }

    void followsALinkAndReplacesItsTarget() {
        QDir(dir.path()).mkdir(QStringLiteral("real"));
        const QString target = dir.filePath(QStringLiteral("real/t.pdf"));
        const QString link = dir.filePath(QStringLiteral("link.pdf"));
        writeFile(target, "old");
        QVERIFY(QFile::link(target, link));
        // Built from the link's path, not the target's.
        SideFile side(link);
        // Beside the target: the final rename never crosses file systems.
        QCOMPARE(QFileInfo(side.path()).absolutePath(), dir.filePath(QStringLiteral("real")));
        writeFile(side.path(), pdfLike("new"));
        side.replaceTarget();
        // The link itself is left a link; only the file it points to gets the new bytes.
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(readFile(target), pdfLike("new"));
    }

    // Whatever goes wrong, the document stays as it is and the side file goes.
    void failedReplacementKeepsTheFileAndSaysWhy_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QByteArray>("written");  // the side file's bytes
        const QByteArray pdf = pdfLike("new");
        // The first four rows break the document's side; the last four give a side file that is no
        // acceptable PDF.
        QTest::newRow("a folder in its place") << "folder" << pdf;
        QTest::newRow("changed meanwhile, other size") << "longer" << pdf;
        // pdfLike("ed2") has the old file's 120 bytes, so only the content and time differ.
        QTest::newRow("changed meanwhile, same size") << "same size" << pdf;
        // The old times are put back after the edit, so size and modification time both match the
        // original, and only the bytes differ.
        QTest::newRow("same size, modification time set back") << "time set back" << pdf;
        QTest::newRow("side file empty") << "" << QByteArray();
        QTest::newRow("side file no PDF") << "" << QByteArray(200, 'x');
        // The header starts at byte 1020 instead of at the start.
        QTest::newRow("header after the first KB") << "" << QByteArray(1020, ' ') + pdf;
        QTest::newRow("too small for a PDF") << "" << pdf.left(40);
    }
    void failedReplacementKeepsTheFileAndSaysWhy() {
        QFETCH(QString, how);
        QFETCH(QByteArray, written);
        // A fresh folder per row, so the final listing sees only this row's entries.
        QTemporaryDir here;
        const QString file = here.filePath(QStringLiteral("doc.pdf"));
        if (how == QLatin1String("folder")) {
            // A non-empty folder stands where the document would be; the SideFile is still made
            // for it.
            QVERIFY(QDir(here.path()).mkpath(QStringLiteral("doc.pdf/inside")));
        } else {
            writeFile(file, pdfLike("old"));
        }
        QString sidePath;
        QByteArray now;
        try {
            SideFile side(file);
            sidePath = side.path();
            writeFile(sidePath, written);
            QThread::msleep(10);  // past the file system's clock tick
            if (how == QLatin1String("longer")) {
                writeFile(file, "edited elsewhere");
            } else if (how == QLatin1String("same size") || how == QLatin1String("time set back")) {
                const struct stat before = statOf(file);
                writeFile(file, pdfLike("ed2"));
                if (how == QLatin1String("time set back")) {
                    // The atime and mtime taken before the edit are restored; flag 0 follows
                    // symlinks.
                    const struct timespec times[2] = {before.st_atim, before.st_mtim};
                    QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), times, 0) ==
                            0);
                }
            }
            // Read after any edit, so the expected result is the document as the other program
            // left it, not the original.
            now = readFile(file);
            side.replaceTarget();
            // Reached only when replaceTarget returns normally. Exceptions other than
            // HandlerFailure are not caught here and end the test.
            QFAIL("no failure");
        } catch (const HandlerFailure& failure) {
            QVERIFY(!failure.description().isEmpty());
        }
        QVERIFY(!QFile::exists(sidePath));
        if (how == QLatin1String("folder")) {
            QVERIFY(QFileInfo::exists(file + QStringLiteral("/inside")));
        } else {
            QCOMPARE(readFile(file), now);
        }
        // Hidden entries are listed too, so a leftover dot-named side file or any other stray file
        // fails here.
        QCOMPARE(
            QDir(here.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{QStringLiteral("doc.pdf")});
    }

    // Each kind of failure once, in plain words, its files under it; the count first.
    void closingSummaryGroupsFailuresByKind() {
        // With nothing failed, the text is "Done." and a count joined by CRLF.
        QCOMPARE(RunSummary(3, {}), QStringLiteral("Done.\r\n3 files changed."));
        // Several raw reasons fold into one kind: both password reasons share one, and so do the
        // owner/group and bare permission reasons. The no-space reason comes back unchanged.
        const QList<std::pair<const char*, const char*>> kinds = {
            {"no side file can be made beside it: Permission denied",
             "The folder cannot be written"},
            {"no side file can be made beside it: No space left on device",
             "no side file can be made beside it: No space left on device"},
            {"its owner and group cannot be kept (Operation not permitted)",
             "The file belongs to another user or cannot be written"},
            {"Permission denied", "The file belongs to another user or cannot be written"},
            {"cannot open /d/x.pdf: the file needs a password",
             "A password is needed, or the one given is wrong"},
            {"cannot open /d/x.pdf: wrong password",
             "A password is needed, or the one given is wrong"},
            {"cannot read /d/x.pdf: not a PDF file or damaged beyond repair (no xref)",
             "Not a PDF, or damaged"},
            {"it was changed by another program while the toolkit ran, and is left as it is now",
             "Changed by another program during the run, so left as it is now"},
            {"cannot open /d/x.pdf: No such file or directory",
             "Gone: deleted or moved since it was listed"},
            {"not begun: the run was stopped", "Not begun: the run was stopped"},
        };
        for (const auto& [reason, kind] : kinds) {
            QCOMPARE(FailureKind(QString::fromUtf8(reason)), QString::fromUtf8(kind));
        }

        QList<NotChanged> failed;
        // Even i (0, 2, 4) gets a wrong-password reason and odd i (1, 3) is not begun. With the
        // toolkit-status file that makes 6 failures. 10 − 6 gives 4 changed, and 3 + 1 gives 4 not
        // changed, with 2 not begun.
        for (int i = 0; i < 5; ++i) {
            failed.append({QStringLiteral("/d/%1.pdf").arg(i),
                           i % 2 ? NotBegunReason()
                                 : QStringLiteral("cannot open /d/%1.pdf: wrong password").arg(i)});
        }
        failed.append(NotChanged{"/d/x y.pdf", "the toolkit ended with status 9"});
        // With files not begun, the first line reads "Stopped.". A reason no kind matches is shown
        // as written. Not begun comes last although its first file is the second failure.
        QCOMPARE(RunSummary(10, failed),
                 QStringLiteral("Stopped.\r\n4 files changed, 4 not changed, 2 not begun.\r\n\r\n"
                                "A password is needed, or the one given is wrong: 3 files\r\n"
                                "the toolkit ended with status 9: 1 file\r\n"
                                "Not begun: the run was stopped: 2 files"));
        // The details use LF, four-space-indented paths and a blank line between kinds, each path
        // under its kind in list order.
        QCOMPARE(RunSummaryDetails(failed),
                 QStringLiteral("A password is needed, or the one given is wrong:\n"
                                "    /d/0.pdf\n    /d/2.pdf\n    /d/4.pdf\n\n"
                                "the toolkit ended with status 9:\n    /d/x y.pdf\n\n"
                                "Not begun: the run was stopped:\n    /d/1.pdf\n    /d/3.pdf\n"));
    }
};

// No GUI application is needed, so the lighter core application runs the tests.
QTEST_GUILESS_MAIN(TestChangeParts)
#include "TestChangeParts.moc"
