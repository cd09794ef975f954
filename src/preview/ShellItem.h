// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFileInfo>
#include <QMap>
#include <QString>

#include <memory>

// One entry of a listed folder. What is read about it (file-system details, the PDF's
// document information) is read once, at first use, and kept with the item and its copies.
class ShellItem {
public:
    ShellItem(const QString& folder, const QString& name);

    // The name as the folder lists it.
    const QString& name() const { return name_; }
    const QString& path() const { return path_; }

    const QFileInfo& fileInfo() const;
    // The document information when the item is a readable PDF; empty otherwise.
    const QMap<QString, QString>& pdfInfo() const;

private:
    struct Details;

    QString name_;
    QString path_;
    std::shared_ptr<Details> details_;
};
