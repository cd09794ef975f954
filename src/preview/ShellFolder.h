// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ShellItem.h"

#include <QList>
#include <QString>

#include <optional>

// The file browser's view of one folder: its items, and numbered detail columns with a title
// and a text per item. Columns without a title have no text either.
class ShellFolder {
public:
    static constexpr int kColumnCount = 41;  // columns 0 to 40

    // The folder at a path; nothing when the path is no folder that can be listed.
    static std::optional<ShellFolder> open(const QString& path);

    const QString& path() const { return path_; }

    // Every entry (dot-names included), sorted by name ignoring case.
    const QList<ShellItem>& items() const { return items_; }

    // A column's title, the same for every item; empty past the last column.
    static QString columnTitle(int column);

    // An item's text in a column; empty when it has none.
    static QString detailsOf(const ShellItem& item, int column);

private:
    ShellFolder(const QString& path, QList<ShellItem> items)
        : path_(path), items_(std::move(items)) {}

    QString path_;
    QList<ShellItem> items_;
};
