// SPDX-License-Identifier: GPL-3.0-or-later
// Times one preview click (toolkit dump, dump read, file-browser details) on a ~20 MB PDF,
// and the longest stretch the window went unserved during a click on a damaged copy of it.
// Usage: preview_bench TOOLKIT [CLICKS]
#include "Form1.h"
#include "ProgramFolder.h"
#include "ToolkitContract.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Pages carrying incompressible 1 MB images, so the file is as big on disk as it says.
void writeBigPdf(const QString& path, int megabytes) {
    QPDF pdf;
    pdf.emptyPDF();
    QPDFPageDocumentHelper pages(pdf);
    QRandomGenerator random(7);
    for (int i = 0; i < megabytes; ++i) {
        std::string pixels(1024 * 1024, '\0');
        random.fillRange(reinterpret_cast<quint32*>(pixels.data()), pixels.size() / 4);
        QPDFObjectHandle image = QPDFObjectHandle::newStream(&pdf, pixels);
        image.replaceDict(QPDFObjectHandle::parse(
            "<< /Type /XObject /Subtype /Image /Width 1024 /Height 1024 /ColorSpace /DeviceGray "
            "/BitsPerComponent 8 >>"));
        QPDFObjectHandle resources = QPDFObjectHandle::parse("<< /XObject << >> >>");
        resources.getKey("/XObject").replaceKey("/Im1", image);
        QPDFObjectHandle page =
            QPDFObjectHandle::parse("<< /Type /Page /MediaBox [0 0 612 792] >>");
        page.replaceKey("/Contents",
                        QPDFObjectHandle::newStream(&pdf, "q 612 0 0 792 0 0 cm /Im1 Do Q\n"));
        page.replaceKey("/Resources", resources);
        pages.addPage(pdf.makeIndirectObject(page), false);
    }
    QPDFObjectHandle info = pdf.makeIndirectObject(QPDFObjectHandle::parse(
        "<< /Title (Benchmark) /Subject (Speed) /Author (Quillset) /Keywords (a, b) "
        "/Creator (preview_bench) /Producer (qpdf) /CreationDate (D:20240101000000Z) "
        "/ModDate (D:20240102000000Z) >>"));
    pdf.getTrailer().replaceKey("/Info", info);
    QPDFWriter writer(pdf, QFile::encodeName(path).constData());
    writer.setStreamDataMode(qpdf_s_uncompress);
    writer.write();
}

// A copy whose cross-reference table cannot be found: readers rebuild it by scanning the file.
QString writeDamagedCopy(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    QByteArray bytes = file.readAll();
    bytes.truncate(bytes.lastIndexOf("startxref"));
    bytes += "startxref\n" + QByteArray::number(bytes.size() / 3) + "\n%%EOF\n";
    const QString damaged = QFileInfo(path).absolutePath() + QStringLiteral("/damaged.pdf");
    QFile out(damaged);
    out.open(QIODevice::WriteOnly);
    out.write(bytes);
    return damaged;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: preview_bench TOOLKIT [CLICKS]\n");
        return 2;
    }
    const int clicks = args.size() > 2 ? args[2].toInt() : 20;

    QTemporaryDir programFolder;
    QTemporaryDir temp;
    QTemporaryDir docs;
    QFile::link(QFileInfo(args[1]).absoluteFilePath(), ToolkitPath(programFolder.path()));
    ProgramFolder::setPath(programFolder.path());
    qputenv("TEMP", temp.path().toLocal8Bit());

    const QString path = docs.filePath(QStringLiteral("big.pdf"));
    writeBigPdf(path, 20);

    Form1 form;
    // The lists' columns come with the start-up, which is left out here (it may open a browser).
    auto* files = form.findChild<QTreeWidget*>(QStringLiteral("ListView1"));
    files->setColumnCount(1);
    form.findChild<QTreeWidget*>(QStringLiteral("ListView2"))->setColumnCount(1);
    form.fileList().append(path);
    // The preview follows the current row.
    files->setCurrentItem(files->topLevelItem(0));
    auto* preview = form.findChild<QTreeWidget*>(QStringLiteral("ListView2"));

    const auto measure = [&](const char* what) {
        std::vector<double> times;
        for (int i = 0; i < clicks; ++i) {
            QElapsedTimer timer;
            timer.start();
            form.ListView1_Click();
            times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        }
        std::sort(times.begin(), times.end());
        std::printf(
            "preview click on a %.1f MB PDF%s (%d rows shown): median %.1f ms, "
            "min %.1f ms, max %.1f ms over %d clicks (target < 100 ms)\n",
            static_cast<double>(QFileInfo(path).size()) / 1e6, what, preview->topLevelItemCount(),
            times[times.size() / 2], times.front(), times.back(), clicks);
        std::fflush(stdout);
    };
    measure("");

    // The window's timers keep firing during a click on a damaged file; the longest gap between
    // two ticks is the longest the window went unserved.
    form.fileList().append(writeDamagedCopy(path));
    files->setCurrentItem(files->topLevelItem(1));
    QElapsedTimer sinceTick;
    qint64 longestGap = 0;
    QTimer ticker;
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout,
                     [&] { longestGap = std::max(longestGap, sinceTick.restart()); });
    QElapsedTimer click;
    click.start();
    sinceTick.start();
    ticker.start();
    form.ListView1_Click();
    longestGap = std::max(longestGap, sinceTick.elapsed());
    ticker.stop();
    std::printf(
        "preview click on a damaged copy: %lld ms, longest the window went unserved: "
        "%lld ms\n",
        static_cast<long long>(click.elapsed()), static_cast<long long>(longestGap));
    std::fflush(stdout);
    files->setCurrentItem(files->topLevelItem(0));

    // The file browser lists the whole folder for every click.
    for (int i = 0; i < 10000; ++i) {
        QFile(docs.filePath(QStringLiteral("other %1.pdf").arg(i))).open(QIODevice::WriteOnly);
    }
    measure(" among 10000 other files");
    return preview->topLevelItemCount() > 0 ? 0 : 1;  // none: the toolkit failed
}
