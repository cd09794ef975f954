// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the real batch change through the fields window, offscreen, on many small PDFs and a
// few large ones, and prints files per second, the program's cost per file over one-call toolkit
// runs alone, one after another (below zero when the served toolkit saves more than the program
// costs), and the longest time the event loop went unserved.
//
//   batch_bench [small-count=1000] [large-count=20] [large-MB=20] [turns=5]
// The toolkit is QUILLSET_PDFTK, or the one the build made.

#include "FileList.h"
#include "BatchChange.h"
#include "Form2.h"
#include "ProgramFolder.h"
#include "ScriptedDialogs.h"
#include "Settings.h"
#include "TestPdf.h"
#include "ToolkitContract.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <algorithm>
#include <cstdio>

namespace {

// One page showing an incompressible grey image of about `bytes` bytes.
bool writeLargePdf(const QString& path, qsizetype bytes) {
    const int side = static_cast<int>(std::sqrt(static_cast<double>(bytes)));
    std::string pixels(static_cast<std::size_t>(side) * side, '\0');
    QRandomGenerator rng(42);
    rng.fillRange(reinterpret_cast<quint32*>(pixels.data()), pixels.size() / sizeof(quint32));
    QPDF pdf;
    pdf.emptyPDF();
    QPDFObjectHandle image = QPDFObjectHandle::newStream(&pdf, pixels);
    image.getDict().replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
    image.getDict().replaceKey("/Subtype", QPDFObjectHandle::newName("/Image"));
    image.getDict().replaceKey("/Width", QPDFObjectHandle::newInteger(side));
    image.getDict().replaceKey("/Height", QPDFObjectHandle::newInteger(side));
    image.getDict().replaceKey("/ColorSpace", QPDFObjectHandle::newName("/DeviceGray"));
    image.getDict().replaceKey("/BitsPerComponent", QPDFObjectHandle::newInteger(8));
    QPDFObjectHandle page = QPDFObjectHandle::parse("<< /Type /Page /MediaBox [0 0 612 792] >>");
    page.replaceKey("/Contents",
                    QPDFObjectHandle::newStream(&pdf, "q 612 0 0 792 0 0 cm /Im0 Do Q\n"));
    QPDFObjectHandle xobjects = QPDFObjectHandle::newDictionary();
    xobjects.replaceKey("/Im0", image);
    QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
    resources.replaceKey("/XObject", xobjects);
    page.replaceKey("/Resources", resources);
    QPDFPageDocumentHelper(pdf).addPage(pdf.makeIndirectObject(page), false);
    QPDFWriter writer(pdf, QFile::encodeName(path).constData());
    writer.setCompressStreams(false);
    writer.write();
    return true;
}

// The toolkit's update on every file, run directly and waited for: the cost the program
// cannot avoid.
double toolkitAloneSeconds(const QString& toolkit, const QStringList& files) {
    const QString info = InfoFilePath();
    QFile out(info);
    out.open(QIODevice::WriteOnly);
    out.write(InfoText({{QStringLiteral("Title"), QStringLiteral("Bench title")}}));
    out.close();
    QElapsedTimer clock;
    clock.start();
    for (const QString& file : files) {
        QProcess p;
        p.start(toolkit, {file, QStringLiteral("update_info"), info, QStringLiteral("output"),
                          file + QStringLiteral(".bench-out"), QStringLiteral("dont_ask")});
        p.waitForFinished(-1);
        QFile::remove(file + QStringLiteral(".bench-out"));
    }
    return clock.nsecsElapsed() / 1e9;
}

// Files per second through the window; with `beside`, the toolkit alone is timed around it.
double measure(const char* label, const QString& toolkit, const QStringList& files, int jobs,
               bool beside = true) {
    SaveSetting(QStringLiteral("Jobs"), QString::number(jobs));
    const double aloneBefore = beside ? toolkitAloneSeconds(toolkit, files) : 0;

    QWidget mainWindow;
    QTreeWidget view;
    view.setColumnCount(1);
    FileList list(&view);
    for (const QString& file : files) {
        list.append(file);
    }
    Form2 form(&mainWindow, list, [] { return false; });
    form.show();
    form.findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(QStringLiteral("Bench title"));

    // The longest gap between two turns of the event loop while the run goes on.
    QElapsedTimer sinceTick;
    qint64 longestGapNs = 0;
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    probe.setInterval(1);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        longestGapNs = std::max(longestGapNs, sinceTick.nsecsElapsed());
        sinceTick.restart();
    });
    double filesPerSecond = 0;
    // The probe's first tick comes from inside the run; the run itself starts at once.
    QTimer::singleShot(0, &form, [&] {
        sinceTick.start();
        probe.start();
        QElapsedTimer clock;
        clock.start();
        form.PushButton4_Click();
        const double batch = clock.nsecsElapsed() / 1e9;
        longestGapNs = std::max(longestGapNs, sinceTick.nsecsElapsed());
        probe.stop();

        const auto n = static_cast<double>(files.size());
        filesPerSecond = n / batch;
        if (!beside) {
            std::printf("%-6s jobs=%d  files=%lld  batch=%.2f s  %.1f files/s\n", label, jobs,
                        static_cast<long long>(files.size()), batch, filesPerSecond);
            QCoreApplication::exit(0);
            return;
        }
        // The quicker of two direct runs, so that disk write-back does not flatter the program.
        const double alone = std::min(aloneBefore, toolkitAloneSeconds(toolkit, files));
        std::printf(
            "%-6s jobs=%d  files=%lld  batch=%.2f s  %.1f files/s  one-call toolkit alone=%.2f s  "
            "overhead/file=%.2f ms  longest event-loop stall=%.1f ms\n",
            label, jobs, static_cast<long long>(files.size()), batch, n / batch, alone,
            (batch - alone) / n * 1000, longestGapNs / 1e6);
        std::fflush(stdout);
        QCoreApplication::exit(0);
    });
    QCoreApplication::exec();
    return filesPerSecond;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QTemporaryDir config;  // the setting "Jobs" goes here, never to a person's settings
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    QApplication app(argc, argv);
    const int smallCount = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int largeCount = argc > 2 ? std::atoi(argv[2]) : 20;
    const int largeMb = argc > 3 ? std::atoi(argv[3]) : 20;
    const int alternations = argc > 4 ? std::atoi(argv[4]) : 5;
    QString toolkit = qEnvironmentVariable("QUILLSET_PDFTK");
    if (toolkit.isEmpty()) {
        toolkit = QStringLiteral(QUILLSET_BUILT_PDFTK);
    }

    QTemporaryDir root;
    QTemporaryDir temp;
    QFile::link(toolkit, root.filePath(QStringLiteral("pdftk")));
    ProgramFolder::setPath(root.path());
    qputenv("TEMP", QFile::encodeName(temp.path()));
    ScriptedDialogs dialogs;  // "Done." is answered at once

    QStringList small;
    TestPdf::Recipe recipe;
    recipe.info = {{QStringLiteral("Title"), QStringLiteral("Old")},
                   {QStringLiteral("Author"), QStringLiteral("Someone")}};
    for (int i = 0; i < smallCount; ++i) {
        small << root.filePath(QStringLiteral("small %1.pdf").arg(i));
        TestPdf::write(small.last(), recipe);
    }
    std::printf("toolkit: %s\n", qPrintable(toolkit));
    // One toolkit call at a time, then two at once; then the two in turn, so that a machine
    // that grows busier or quieter meanwhile weighs on both alike.
    measure("small", toolkit, small, 1);
    measure("small", toolkit, small, 2);
    if (BatchChange::defaultJobs() != 2) {
        measure("small", toolkit, small, BatchChange::defaultJobs());  // the setting's default
    }
    QList<double> ratios;
    for (int turn = 0; turn < alternations; ++turn) {
        const double one = measure("small", toolkit, small, 1, false);
        ratios << measure("small", toolkit, small, 2, false) / one;
    }
    if (!ratios.isEmpty()) {
        std::printf("small  2 calls / 1 call, %lld turns:", static_cast<long long>(ratios.size()));
        for (const double ratio : ratios) {
            std::printf(" %.2f", ratio);
        }
        std::sort(ratios.begin(), ratios.end());
        std::printf("  median %.2f\n", ratios[ratios.size() / 2]);
        std::fflush(stdout);
    }

    QStringList large;
    for (int i = 0; i < largeCount; ++i) {
        large << root.filePath(QStringLiteral("large %1.pdf").arg(i));
        writeLargePdf(large.last(), qsizetype(largeMb) * 1024 * 1024);
    }
    measure("large", toolkit, large, 2);
    return 0;
}
