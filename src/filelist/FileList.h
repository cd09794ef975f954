// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

class QTreeWidget;

// The ordered list of file paths a change works on: the rows of the main window's file list.
// Duplicates are allowed and nothing is checked on entry.
class FileList {
public:
    explicit FileList(QTreeWidget* view) : view_(view) {}

    void append(const QString& path);
    // Appends many rows at once, in order.
    void append(const QStringList& paths);
    // Removes the selected rows; false when no row is selected.
    bool removeSelected();
    void clear();
    // Keeps only the rows whose text is among `paths` (as many rows of a text as it is given
    // times), in their order.
    void keepOnly(const QStringList& paths);
    int count() const;
    // The text of row i, counted from 1.
    QString rowText(int i) const;
    // The selected row's text; throws when no row is selected.
    QString selectedText() const;
    // The current row's text when that row is selected (the one a preview shows among several
    // selected); throws otherwise.
    QString currentText() const;

private:
    QTreeWidget* view_;
};
