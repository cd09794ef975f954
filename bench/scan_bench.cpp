// SPDX-License-Identifier: GPL-3.0-or-later
// Scans a generated tree through "Add All PDF File(s) In Folder", offscreen, and prints the
// total time, the walk alone, and the longest time the event loop went unserved; scanned
// again and again, it shows whether appending rows slows down as the list grows.
//
//   scan_bench [files=100000] [folders=5000]

#include "AddFolder.h"
#include "Form1.h"
#include "ScriptedDialogs.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <cmath>
#include <cstdio>

namespace {

// Folders in two levels below the top (about the square root of the count in the first),
// the files spread evenly over them.
void makeTree(const QString& top, int files, int folders) {
    const int first = std::max(1, static_cast<int>(std::sqrt(folders)));
    QStringList leaves;
    for (int i = 0; i < folders; ++i) {
        const QString parent =
            QStringLiteral("%1/Group %2").arg(top).arg(i % first, 3, 10, QChar('0'));
        const QString folder =
            i < first ? parent
                      : QStringLiteral("%1/Folder %2").arg(parent).arg(i, 5, 10, QChar('0'));
        QDir().mkpath(folder);
        leaves << folder;
    }
    for (int i = 0; i < files; ++i) {
        const QString name = QStringLiteral("%1/Document %2.%3")
                                 .arg(leaves[i % leaves.size()])
                                 .arg(i, 6, 10, QChar('0'))
                                 .arg(i % 10 == 0 ? QStringLiteral("PDF") : QStringLiteral("pdf"));
        QFile(name).open(QIODevice::WriteOnly);
    }
}

// The longest gap between two turns of the event loop while `work` runs inside it.
qint64 longestStallNs(const std::function<void()>& work) {
    QElapsedTimer sinceTick;
    qint64 longest = 0;
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    probe.setInterval(1);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        longest = std::max(longest, sinceTick.nsecsElapsed());
        sinceTick.restart();
    });
    QTimer::singleShot(0, [&] {
        sinceTick.start();
        probe.start();
        work();
        longest = std::max(longest, sinceTick.nsecsElapsed());
        probe.stop();
        QCoreApplication::exit(0);
    });
    QCoreApplication::exec();
    return longest;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QTemporaryDir config;  // the scan stores its extension: never in a person's settings
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    QApplication app(argc, argv);
    const int files = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int folders = argc > 2 ? std::atoi(argv[2]) : 5000;

    QTemporaryDir tree;
    QElapsedTimer clock;
    clock.start();
    makeTree(tree.path(), files, folders);
    std::printf("tree: %d files in %d folders, made in %.1f s\n", files, folders,
                clock.nsecsElapsed() / 1e9);

    clock.restart();
    QStringList set{WithTrailingSeparator(tree.path())};
    CollectSubFolders(set, true);
    int listed = 0;
    for (const QString& folder : std::as_const(set)) {
        listed += ListFolderFiles(folder, QStringLiteral("*.pdf")).size();
    }
    std::printf("walk alone: %lld folders, %d files in %.2f s\n",
                static_cast<long long>(set.size()), listed, clock.nsecsElapsed() / 1e9);

    ScriptedDialogs dialogs;
    Form1 form;
    auto* list = form.findChild<QTreeWidget*>(QStringLiteral("ListView1"));
    list->setColumnCount(1);
    form.show();
    // Each round appends as many rows again: a list that slowed down as it grew would show
    // a rising time per row.
    for (int round = 1; round <= 3; ++round) {
        dialogs.answer(QStringLiteral("pdf"));
        dialogs.answer(tree.path());
        double seconds = 0;
        const qint64 stall = longestStallNs([&] {
            QElapsedTimer scan;
            scan.start();
            form.PushButton4_Click();
            seconds = scan.nsecsElapsed() / 1e9;
        });
        std::printf(
            "scan %d through the window: %.2f s, %d rows in the list, longest "
            "event-loop stall %.1f ms\n",
            round, seconds, form.fileList().count(), stall / 1e6);
    }
    return 0;
}
