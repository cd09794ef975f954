// SPDX-License-Identifier: GPL-3.0-or-later
// Saves the README's pictures of the real windows:
//   screenshots PROGRAM_FOLDER OUTPUT_FOLDER [DOCUMENTS]
// main.png: the PDFs of DOCUMENTS listed (walked as the folder button walks; by default the
// program folder's samples), the first one previewed; splash.png; hidden.png: the preview of
// DOCUMENTS/Annual Report.pdf (made there when missing), a file saved three times whose
// earlier saves still hold their titles, its last one with the PDF's own dates; fields.png: choices
// made, two typed dates with the PDF date each gives, "Remove all other metadata" ticked;
// enlarged.png: the main window enlarged, the preview's rows whole; closing.png: the closing box of
// a run over 25 files damaged or gone (no file is changed).
#include "AddFolder.h"
#include "FolderWalk.h"
#include "Form1.h"
#include "Form2.h"
#include "ProgramFolder.h"
#include "Settings.h"
#include "Splash.h"
#include "Translation.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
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
        // The last save set its Creation Date to 2020-01-01 09:00: the preview's PDF row says so.
        const QByteArray dates = title == titles[2] ? " /CreationDate (D:20200101090000+01'00') "
                                                      "/ModDate (D:20241105143000+01'00')"
                                                    : "";
        object("<< /Title (" + title + ") /Author (Dana Whitfield) /Company (Whitfield & Sons)" +
               dates + " >>");
        const qsizetype xref = pdf.size();
        pdf += previous < 0
                   ? "xref\n0 " + QByteArray::number(offsets.size() + 1) + "\n0000000000 65535 f \n"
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
    if (argc != 3 && argc != 4) {
        std::fputs("usage: screenshots PROGRAM_FOLDER OUTPUT_FOLDER [DOCUMENTS]\n", stderr);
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
    const bool given = argc == 4;
    const QDir documents(given ? QString::fromLocal8Bit(argv[3]) : program.filePath("Samples"));
    QTemporaryDir scratch;
    const QString saved = (given ? documents : QDir(scratch.path())).filePath("Annual Report.pdf");
    if (!QFileInfo::exists(saved) && !writeSavedThreeTimes(saved)) {
        std::printf("could not write %s\n", qPrintable(saved));
    }
    // The documents listed and the first one previewed.
    const auto fill = [&](Form1& window) {
        QStringList folders{WithTrailingSeparator(documents.absolutePath())};
        CollectSubFolders(folders, true);
        AppendFolderFiles(window.fileList(), folders, QStringLiteral("*.pdf"));
        if (!given) {
            window.fileList().append(saved);
        }
        auto* rows = window.findChild<QTreeWidget*>(QStringLiteral("ListView1"));
        rows->setCurrentItem(rows->topLevelItem(rows->topLevelItem(0)->text(0) == saved ? 1 : 0));
        window.ListView1_Click();
    };
    for (const char* language : {"de", "zh_CN"}) {
        Translation::install({QLatin1String(language)});
        Form1 translated;
        translated.Form_Load();
        translated.show();
        fill(translated);
        ok = save(&translated, out, qPrintable(QStringLiteral("main-%1.png").arg(language))) && ok;
    }
    Translation::remove();
    fill(form);
    auto* list = form.findChild<QTreeWidget*>(QStringLiteral("ListView1"));
    ok = save(&form, out, "main.png") && ok;

    list->setCurrentItem(list->findItems(saved, Qt::MatchExactly).value(0));
    form.ListView1_Click();
    ok = save(&form, out, "hidden.png") && ok;

    // Enlarged: the lists take the room, and every preview row shows whole.
    form.resize(760, 640);
    QApplication::processEvents();
    form.ListView1_Click();
    ok = save(&form, out, "enlarged.png") && ok;
    form.resize(form.minimumSize());

    form.PushButton2_Click();
    if (Form2* fields = form.fieldsWindow()) {
        fields->findChild<QRadioButton*>(QStringLiteral("Option1"))->setChecked(true);
        fields->findChild<QLineEdit*>(QStringLiteral("Text3"))->setText("Ravelock Team");
        fields->findChild<QLineEdit*>(QStringLiteral("Text4"))->setText("report, 2024");
        fields->findChild<QCheckBox*>(QStringLiteral("CheckRemoveOther"))->setChecked(true);
        fields->findChild<QRadioButton*>(QStringLiteral("Option15"))->setChecked(true);
        fields->findChild<QLineEdit*>(QStringLiteral("Text7"))->setText("2024-05-01 14:30");
        fields->findChild<QRadioButton*>(QStringLiteral("Option17"))->setChecked(true);
        fields->findChild<QLineEdit*>(QStringLiteral("Text8"))->setText("now");
        QApplication::processEvents();
        ok = save(fields, out, "fields.png") && ok;

        // 25 files not changed, of two kinds: damaged, and deleted since they were listed.
        // Nothing is changed.
        form.fileList().clear();
        const QDir minutes((given ? documents : QDir(scratch.path())).filePath("Board minutes"));
        const bool made = !minutes.exists() && minutes.mkpath(".");
        for (int i = 1; i <= 25; ++i) {
            const QString path = minutes.filePath(QStringLiteral("Scan %1 of 2019.pdf").arg(i));
            if (i % 2) {
                QFile damaged(path);
                if (damaged.open(QIODevice::WriteOnly)) {
                    damaged.write("%PDF-1.4\nthe rest of this scan was lost\n");
                }
            }
            form.fileList().append(path);
        }
        fields->findChild<QCheckBox*>(QStringLiteral("CheckRemoveOther"))->setChecked(false);
        bool closingSaved = false;
        QTimer::singleShot(500, [&] {
            auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!box) {
                return;
            }
            QApplication::processEvents();
            closingSaved = save(box, out, "closing.png");
            box->reject();
        });
        fields->PushButton4_Click();
        ok = closingSaved && ok;
        if (made) {
            QDir(minutes).removeRecursively();
        }
    }
    return ok ? 0 : 1;
}
