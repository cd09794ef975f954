// SPDX-License-Identifier: GPL-3.0-or-later
// A second running program for the batch tests: lists every *.pdf of a folder, sets the
// title, presses "Start Changing" and prints the title of each box shown before the closing
// one, in brackets on a line of its own, then what the closing box said and, after a line
// of its own, its details.
//   BatchDriver FOLDER TITLE
//   BatchDriver --samples TITLE     the list filled by "Load Sample/Example Files" instead
// The toolkit is the one named by QUILLSET_PDFTK; TEMP and HOME come from the environment.
#include "Dialogs.h"
#include "EndOnSignals.h"
#include "Form1.h"
#include "Form2.h"
#include "ProgramFolder.h"
#include "Settings.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>

#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillset"));
    if (argc != 3) {
        return 2;
    }
    EndOnSignals();
    Dialogs::setScripted(true);
    ProgramFolder::setPath(QFileInfo(qEnvironmentVariable("QUILLSET_PDFTK")).absolutePath());
    SaveSetting(QStringLiteral("ShowAgain"), QStringLiteral("1"));  // no start-up picture
    Form1 form;
    form.Form_Load();
    if (QByteArray(argv[1]) == "--samples") {
        form.PushButton10_Click();
    } else {
        const QDir folder(QString::fromLocal8Bit(argv[1]));
        for (const QString& name : folder.entryList({QStringLiteral("*.pdf")}, QDir::Files)) {
            form.fileList().append(folder.filePath(name));
        }
    }
    form.PushButton2_Click();
    Form2* fields = form.fieldsWindow();
    fields->findChild<QLineEdit*>(QStringLiteral("Text1"))
        ->setText(QString::fromLocal8Bit(argv[2]));
    fields->PushButton4_Click();
    const QList<Dialogs::Shown> shown = Dialogs::takeShown();
    for (qsizetype i = 0; i + 1 < shown.size(); ++i) {
        std::printf("[%s]\n", qPrintable(shown[i].title));
    }
    if (!shown.isEmpty()) {
        const Dialogs::Shown& closing = shown.last();
        std::fputs(qPrintable(closing.text), stdout);
        if (!closing.details.isEmpty()) {
            std::printf("\n\n%s", qPrintable(closing.details));
        }
    }
    return 0;
}
