#include "FieldChoices.h"
#include "HandlerFailure.h"
#include "RunSummary.h"
#include "SideFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

FieldChoices noneChosen() {
    return {};
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// An octal file mode as Qt's permission flags.
QFileDevice::Permissions qtMode(int mode) {
    const int owner = (mode >> 6) & 7;
    const int group = (mode >> 3) & 7;
    const int other = mode & 7;
    return QFileDevice::Permissions::fromInt((owner << 12) | (owner << 8) | (group << 4) | other);
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

}  // namespace

class TestChangeParts : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

private slots:
    void changeToWinsOverFileNameAndKeepsTextAsTyped() {
        FieldChoices chosen;
        chosen.titleFromFileName = true;
        chosen.fields[0] = {true, QStringLiteral("  My Title  ")};
        chosen.fields[3] = {true, QString()};  // "Change to:" with an empty box
        chosen.fields[6] = {true, QStringLiteral("D:20240101120000Z")};
        chosen.fields[7] = {false, QStringLiteral("ignored")};
        QCOMPARE(chosen.infoFields(QStringLiteral("/d/a.pdf")),
                 QList<InfoField>({{"Title", "  My Title  "},
                                   {"Keywords", ""},
                                   {"CreationDate", "D:20240101120000Z"}}));
    }

    void fileNameTitleAndFieldOrder() {
        QVERIFY(noneChosen().infoFields(QStringLiteral("/d/a.pdf")).isEmpty());
        FieldChoices byName;
        byName.titleFromFileName = true;
        QCOMPARE(byName.infoFields(QStringLiteral("/d.x/.pdf")), QList<InfoField>({{"Title", ""}}));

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
        QTest::newRow("private 0600") << 0600;
        QTest::newRow("read-only 0444") << 0444;
        QTest::newRow("shared 0664") << 0664;
    }
    void replacesAndKeepsPermissionBits() {
        QFETCH(int, mode);
        const QString file = dir.filePath(QStringLiteral("doc %1.pdf").arg(mode));
        writeFile(file, "old");
        QVERIFY(QFile::setPermissions(file, qtMode(mode)));
        const QFileDevice::Permissions before = QFile::permissions(file);
        QString sidePath;
        {
            SideFile side(file);
            sidePath = side.path();
            QCOMPARE(QFileInfo(sidePath).absolutePath(), dir.path());
            QVERIFY(QFileInfo(sidePath).fileName().startsWith(QLatin1Char('.')));
            QCOMPARE(QFileInfo(sidePath).size(), 0);
            writeFile(sidePath, "new");
            side.replaceTarget();
        }
        QCOMPARE(readFile(file), QByteArray("new"));
        QVERIFY(!QFile::exists(sidePath));
        QCOMPARE(QFile::permissions(file), before);
    }

    void followsALinkAndReplacesItsTarget() {
        QDir(dir.path()).mkdir(QStringLiteral("real"));
        const QString target = dir.filePath(QStringLiteral("real/t.pdf"));
        const QString link = dir.filePath(QStringLiteral("link.pdf"));
        writeFile(target, "old");
        QVERIFY(QFile::link(target, link));
        SideFile side(link);
        // Beside the target: the final rename never crosses file systems.
        QCOMPARE(QFileInfo(side.path()).absolutePath(), dir.filePath(QStringLiteral("real")));
        writeFile(side.path(), "new");
        side.replaceTarget();
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(readFile(target), QByteArray("new"));
    }

    // Whatever goes wrong, the document stays as it is and the side file goes.
    void failedReplacementKeepsTheFileAndSaysWhy_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("a folder in its place") << "folder";
        QTest::newRow("changed meanwhile") << "changed";
    }
    void failedReplacementKeepsTheFileAndSaysWhy() {
        QFETCH(QString, how);
        QTemporaryDir here;
        const QString file = here.filePath(QStringLiteral("doc.pdf"));
        if (how == QLatin1String("folder")) {
            QVERIFY(QDir(here.path()).mkpath(QStringLiteral("doc.pdf/inside")));
        } else {
            writeFile(file, "old");
        }
        QString sidePath;
        QByteArray now;
        try {
            SideFile side(file);
            sidePath = side.path();
            writeFile(sidePath, "new");
            if (how == QLatin1String("changed")) {
                writeFile(file, "edited elsewhere");
            }
            now = readFile(file);
            side.replaceTarget();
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
        QCOMPARE(
            QDir(here.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{QStringLiteral("doc.pdf")});
    }

    void closingSummaryNamesEachFileOnce() {
        QCOMPARE(RunSummary(3, {}), QStringLiteral("Done."));
        QCOMPARE(RunSummary(3, {{"/d/a b.pdf", "cannot open /d/a b.pdf: wrong password"}}),
                 QStringLiteral("Done.\r\n\r\n1 of 3 files was not changed:\r\n"
                                "/d/a b.pdf\r\n    wrong password"));
        QList<NotChanged> many;
        for (int i = 0; i < 12; ++i) {
            const QString path = QStringLiteral("/d/%1.pdf").arg(i);
            many.append({path, QStringLiteral("Permission denied: ") + path});
        }
        const QStringList lines =
            RunSummary(40, many, 10, [](const QString& p) { return "<" + p + ">"; })
                .split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), 3 + 2 * 10 + 1);
        QCOMPARE(lines[2], QStringLiteral("12 of 40 files were not changed:"));
        QCOMPARE(lines.mid(21, 2), QStringList({"</d/9.pdf>", "    Permission denied"}));
        QCOMPARE(lines.last(), QStringLiteral("and 2 more"));
        const QStringList details = RunSummaryDetails(many).split('\n');
        QCOMPARE(details.size(), 2 * 12 + 1);
        QCOMPARE(details.mid(22), QStringList({"/d/11.pdf", "    Permission denied", ""}));
    }
};

QTEST_GUILESS_MAIN(TestChangeParts)
#include "TestChangeParts.moc"
