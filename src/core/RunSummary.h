#pragma once

#include <QList>
#include <QString>

// A listed file the run did not change, and why.
struct NotChanged {
    QString path;
    QString reason;
};

// The text of the box that ends a run: "Done." alone when every file was changed; otherwise,
// after a blank line, how many files of how many were not changed and, per file, its path
// and reason, cut after `shown` files with "and N more". Lines end in CR LF.
QString RunSummary(int fileCount, const QList<NotChanged>& notChanged, int shown = 10);

// What follows the summary when the run changed signed files: after a blank line, how many,
// as their signatures no longer hold. Empty when none.
QString SignedSummary(int signedChanged);
