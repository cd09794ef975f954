// Saves the README's pictures of the real windows, drawn offscreen:
//   screenshots PROGRAM_FOLDER OUTPUT_FOLDER
// main.png (the samples listed, the first one previewed), fields.png (choices made) and
// splash.png. With no samples in the program folder the main window is taken empty.
#include "Form1.h"
#include "Form2.h"
#include "ProgramFolder.h"
#include "Settings.h"
#include "Splash.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QRadioButton>
#include <QTreeWidget>

#include <cstdio>

namespace {

bool save(QWidget* window, const QDir& out, const char* name) {
    const bool saved = window->grab().save(out.filePath(QLatin1String(name)));
    std::printf("%s %s\n", saved ? "saved" : "could not save", qPrintable(out.filePath(name)));
    return saved;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fputs("usage: screenshots PROGRAM_FOLDER OUTPUT_FOLDER\n", stderr);
        return 2;
    }
    const QDir program(QString::fromLocal8Bit(argv[1]));
    const QDir out(QString::fromLocal8Bit(argv[2]));
    ProgramFolder::setPath(program.absolutePath());
    bool ok = true;

    const QDir splashFolder(program.filePath("Splash"));
    const QStringList splashFiles = splashFolder.entryList(QDir::Files, QDir::Name);
    if (!splashFiles.isEmpty()) {
        Splash splash;
        splash.setPicture(splashFolder.filePath(splashFiles.first()));
        ok = save(&splash, out, "splash.png") && ok;
    }

    SaveSetting(QStringLiteral("ShowAgain"), QStringLiteral("1"));  // the splash is taken above
    Form1 form;
    form.Form_Load();
    form.show();
    const QDir samples(program.filePath("Samples"));
    const QStringList pdfs = samples.entryList({"*.pdf"}, QDir::Files, QDir::Name);
    for (const QString& name : pdfs) {
        form.fileList().append(QDir::toNativeSeparators(samples.filePath(name)));
    }
    if (pdfs.isEmpty()) {
        std::puts("no samples in the program folder: the main window is taken empty");
    } else {
        auto* list = form.findChild<QTreeWidget*>(QStringLiteral("ListView1"));
        list->setCurrentItem(list->topLevelItem(0));
        form.ListView1_Click();
    }
    ok = save(&form, out, "main.png") && ok;

    if (pdfs.isEmpty()) {
        form.fileList().append(QStringLiteral("/example.pdf"));  // "Next" needs a file
    }
    form.PushButton2_Click();
    if (Form2* fields = form.fieldsWindow()) {
        fields->findChild<QRadioButton*>(QStringLiteral("Option1"))->setChecked(true);
        fields->findChild<QLineEdit*>(QStringLiteral("Text3"))->setText("Ravelock Team");
        fields->findChild<QLineEdit*>(QStringLiteral("Text4"))->setText("report, 2024");
        QApplication::processEvents();
        ok = save(fields, out, "fields.png") && ok;
    }
    return ok ? 0 : 1;
}
