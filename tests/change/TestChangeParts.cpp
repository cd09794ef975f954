#include "FieldChoices.h"
#include "HandlerFailure.h"
#include "ReplaceWithSideFile.h"

#include <QDir>
#include <QFile>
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
        const QString side = file + '2';
        writeFile(file, "old");
        writeFile(side, "new");
        QFile::setPermissions(side, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
        QVERIFY(QFile::setPermissions(file, qtMode(mode)));
        const QFileDevice::Permissions before = QFile::permissions(file);

        ReplaceWithSideFile(file, side);

        QCOMPARE(readFile(file), QByteArray("new"));
        QVERIFY(!QFile::exists(side));
        QCOMPARE(QFile::permissions(file), before);
    }

    void followsALinkAndReplacesItsTarget() {
        QDir(dir.path()).mkdir(QStringLiteral("real"));
        const QString target = dir.filePath(QStringLiteral("real/t.pdf"));
        const QString link = dir.filePath(QStringLiteral("link.pdf"));
        writeFile(target, "old");
        QVERIFY(QFile::link(target, link));
        writeFile(link + '2', "new");

        ReplaceWithSideFile(link, link + '2');

        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(readFile(target), QByteArray("new"));
        QVERIFY(!QFile::exists(link + '2'));
    }

    void failedRenameKeepsTheInputRemovesTheSideFileAndSaysWhy() {
        // A folder in the file's place cannot be replaced by a file, not even by root.
        const QString file = dir.filePath(QStringLiteral("folder.pdf"));
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("folder.pdf/inside")));
        writeFile(file + '2', "new");
        try {
            ReplaceWithSideFile(file, file + '2');
            QFAIL("no failure");
        } catch (const HandlerFailure& failure) {
            QVERIFY2(failure.description().contains(file), qPrintable(failure.description()));
            QVERIFY(failure.description().size() > file.size() + 2);  // the system's reason
        }
        QVERIFY(QFileInfo(file).isDir());
        QVERIFY(QFileInfo::exists(file + QStringLiteral("/inside")));
        QVERIFY(!QFile::exists(file + '2'));
    }
};

QTEST_GUILESS_MAIN(TestChangeParts)
#include "TestChangeParts.moc"
