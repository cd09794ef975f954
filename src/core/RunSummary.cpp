// SPDX-License-Identifier: GPL-3.0-or-later
#include "RunSummary.h"

#include "PathHelpers.h"

#include <QCoreApplication>

namespace {

// The path's line and the reason's, without the path a reason may carry again.
QString named(const NotChanged& file, const QString& shownPath, const QString& lineEnd) {
    return shownPath + lineEnd + QStringLiteral("    ") + WithoutPath(file.reason, file.path);
}

}  // namespace

QString RunSummary(int fileCount, const QList<NotChanged>& notChanged, int shown,
                   const std::function<QString(const QString&)>& showPath) {
    QString text = QCoreApplication::translate("RunSummary", "Done.");
    if (notChanged.isEmpty()) {
        return text;
    }
    const QString crlf = QStringLiteral("\r\n");
    text += crlf + crlf;
    text += notChanged.size() == 1
                ? QCoreApplication::translate("RunSummary", "1 of %1 files was not changed:")
                      .arg(fileCount)
                : QCoreApplication::translate("RunSummary", "%1 of %2 files were not changed:")
                      .arg(notChanged.size())
                      .arg(fileCount);
    for (qsizetype i = 0; i < notChanged.size() && i < shown; ++i) {
        const QString& path = notChanged[i].path;
        // Bytes that are not UTF-8 are spelled out, never a look-alike.
        text += crlf + named(notChanged[i],
                             showPath ? showPath(NameSpelled(path)) : NameSpelled(path), crlf);
    }
    if (notChanged.size() > shown) {
        text +=
            crlf +
            QCoreApplication::translate("RunSummary", "and %1 more").arg(notChanged.size() - shown);
    }
    return text;
}

QString SignedSummary(int signedChanged) {
    if (signedChanged <= 0) {
        return {};
    }
    return QStringLiteral("\r\n\r\n") +
           (signedChanged == 1
                ? QCoreApplication::translate(
                      "RunSummary", "1 changed file was signed: its signature no longer holds.")
                : QCoreApplication::translate(
                      "RunSummary",
                      "%1 changed files were signed: their signatures no longer hold.")
                      .arg(signedChanged));
}

QString RunSummaryDetails(const QList<NotChanged>& notChanged) {
    QString text;
    for (const NotChanged& file : notChanged) {
        text += named(file, NameSpelled(file.path), QStringLiteral("\n")) + QLatin1Char('\n');
    }
    return text;
}
