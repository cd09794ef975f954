// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

// A listed file the run did not change, and why.
struct NotChanged {
    QString path;
    QString reason;
};

// The reason of a file a stopped run never began.
QString NotBegunReason();

// What kind of failure a reason tells of, in plain words: the folder cannot be written; the
// file belongs to another user or cannot be written; a password; not a PDF or damaged;
// changed meanwhile; gone; not begun. Any other reason is its own kind, as it reads.
QString FailureKind(const QString& reason);

// The text of the box that ends a run: "Done." ("Stopped." when files were not begun), then
// how many files were changed, not changed and not begun; then each kind of failure once,
// with how many files it kept from being changed. Lines end in CR LF.
QString RunSummary(int fileCount, const QList<NotChanged>& notChanged);

// Every file not changed, under its kind (a heading line), one indented path a line, a blank
// line between kinds; lines end in LF. Plain text: paths as they are, bytes that are not
// UTF-8 spelled out.
QString RunSummaryDetails(const QList<NotChanged>& notChanged);

// What follows the summary when the run changed signed files: after a blank line, how many,
// as their signatures no longer hold. Empty when none.
QString SignedSummary(int signedChanged);

// What follows when changed files kept something the run was asked to remove: after a blank
// line, each file's path and what stayed, indented. Empty when none.
QString NotCleanedSummary(const QList<NotChanged>& notCleaned);
