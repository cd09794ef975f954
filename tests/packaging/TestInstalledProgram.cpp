// SPDX-License-Identifier: GPL-3.0-or-later
// The installed program as a person's machine sees it. check-install.sh runs this after it
// installed the build into a temporary prefix, named by QUILLSET_INSTALLED_PREFIX.
#include "ProgramFolder.h"
#include "StartedProgram.h"
#include "TestPdf.h"

#include <QDir>
#include <QImage>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

class TestInstalledProgram : public QObject {
    Q_OBJECT

    QString prefix;

private slots:
    void initTestCase() {
        prefix = qEnvironmentVariable("QUILLSET_INSTALLED_PREFIX");
        if (prefix.isEmpty()) {
            QSKIP("needs an installed program: run through check-install.sh");
        }
    }

    void menuIconsHaveTheSizesOfTheirFolders() {
        for (int size : {32, 48, 128, 256}) {
            const QImage icon(
                QStringLiteral("%1/share/icons/hicolor/%2x%2/apps/org.ravelock.Quillset.png")
                    .arg(prefix)
                    .arg(size));
            QCOMPARE(icon.size(), QSize(size, size));
        }
    }

    // The button lists copies in the user's own folder, each as installed.
    void sampleButtonListsCopiesOfTheInstalledSamples() {
        const QString folder = prefix + QStringLiteral("/lib/quillset");
        const QDir samples(folder + QStringLiteral("/Samples"));
        const QDir copies(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
                          QStringLiteral("/Samples"));
        const QStringList names =
            samples.entryList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
        QVERIFY(!names.isEmpty());

        StartedProgram program;
        ProgramFolder::setPath(folder);
        program.dialogs().answer(QMessageBox::No);  // do not open the folder
        QTest::mouseClick(program.find<QPushButton>("PushButton10"), Qt::LeftButton);
        QStringList expected;
        for (const QString& name : names) {
            expected << copies.filePath(name);
        }
        QCOMPARE(program.rows(), expected);
        QCOMPARE(TestPdf::readBytes(expected[0]), TestPdf::readBytes(samples.filePath(names[0])));
    }
};

QTEST_MAIN(TestInstalledProgram)
#include "TestInstalledProgram.moc"
