// SPDX-License-Identifier: GPL-3.0-or-later
// Saves the README's pictures of the real windows, drawn offscreen:
//   screenshots PROGRAM_FOLDER OUTPUT_FOLDER
// main.png (the samples listed, the first one previewed), fields.png (choices made) and
// splash.png. With no samples in the program folder the main window is taken empty.
// hidden.png: the preview of a file saved three times, whose earlier saves still hold their
// titles, and the fields window, fields.png, with "Remove all other metadata" ticked.
#include "Form1.h"
#include "Form2.h"
#include "ProgramFolder.h"
#include "Settings.h"
#include "Splash.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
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

// A one-page PDF saved three times, each save appending a new /Info; the earlier ones stay.
bool writeSavedThreeTimes(const QString& path) {
    QByteArray pdf = "%PDF-1.7\n";
    QList<qsizetype> offsets;
    auto object = [&](const QByteArray& body) {
        offsets << pdf.size();
        pdf += QByteArray::number(offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
    };
    object("<< /Type /Catalog /Pages 2 0 R >>");
    object("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    object("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>");
    qsizetype previous = -1;
    const QByteArray titles[] = {"Draft 1", "Draft 3 - CONFIDENTIAL", "Annual Report"};
    for (const QByteArray& title : titles) {
        const qsizetype first = offsets.size();
        object("<< /Title (" + title + ") /Author (Dana Whitfield) /Company (Whitfield & Sons) >>");
        const qsizetype xref = pdf.size();
        pdf += previous < 0 ? "xref\n0 " + QByteArray::number(offsets.size() + 1) +
                                  "\n0000000000 65535 f \n"
                            : "xref\n" + QByteArray::number(first + 1) + " 1\n";
        for (qsizetype i = previous < 0 ? 0 : first; i < offsets.size(); ++i) {
            pdf += QByteArray::number(offsets[i]).rightJustified(10, '0') + " 00000 n \n";
        }
        pdf += "trailer\n<< /Size " + QByteArray::number(offsets.size() + 1) +
               " /Root 1 0 R /Info " + QByteArray::number(first + 1) + " 0 R" +
               (previous < 0 ? QByteArray() : " /Prev " + QByteArray::number(previous)) +
               " >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
        previous = xref;
    }
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(pdf) == pdf.size();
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

    QTemporaryDir scratch;
    const QString saved = scratch.filePath(QStringLiteral("Annual Report.pdf"));
    if (writeSavedThreeTimes(saved)) {
        form.fileList().append(saved);
        auto* list = form.findChild<QTreeWidget*>(QStringLiteral("ListView1"));
        list->setCurrentItem(list->topLevelItem(list->topLevelItemCount() - 1));
        form.ListView1_Click();
        ok = save(&form, out, "hidden.png") && ok;
    }

    if (pdfs.isEmpty()) {
        form.fileList().append(QStringLiteral("/example.pdf"));  // "Next" needs a file
    }
    form.PushButton2_Click();
    if (Form2* fields = form.fieldsWindow()) {
        fields->findChild<QRadioButton*>(QStringLiteral("Option1"))->setChecked(true);
        fields->findChild<QLineEdit*>(QStringLiteral("Text3"))->setText("Ravelock Team");
        fields->findChild<QLineEdit*>(QStringLiteral("Text4"))->setText("report, 2024");
        fields->findChild<QCheckBox*>(QStringLiteral("CheckRemoveOther"))->setChecked(true);
        QApplication::processEvents();
        ok = save(fields, out, "fields.png") && ok;
    }
    return ok ? 0 : 1;
}
