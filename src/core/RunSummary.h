// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

#include <functional>

// A listed file the run did not change, and why.
struct NotChanged {
    QString path;
    QString reason;
};

// The text of the box that ends a run: "Done." alone when every file was changed; otherwise,
// after a blank line, how many files of how many were not changed and, for the first `shown`,
// the path on a line of its own (as `showPath` writes it, when given) and the reason indented
// on the next, without the path again; then "and N more". Lines end in CR LF.
QString RunSummary(int fileCount, const QList<NotChanged>& notChanged, int shown = 10,
                   const std::function<QString(const QString&)>& showPath = {});

// Every file not changed, as the summary names them: its path, then its reason indented;
// lines end in LF.
QString RunSummaryDetails(const QList<NotChanged>& notChanged);

// What follows the summary when the run changed signed files: after a blank line, how many,
// as their signatures no longer hold. Empty when none.
QString SignedSummary(int signedChanged);

// What follows when changed files kept something the run was asked to remove: after a blank
// line, each file's path and what stayed, indented. Empty when none.
QString NotCleanedSummary(const QList<NotChanged>& notCleaned);
