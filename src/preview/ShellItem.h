// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFileInfo>
#include <QMap>
#include <QString>

#include <memory>

// One entry of a listed folder. Its file-system details are read once, at first use, and kept
// with the item and its copies; the PDF's document information is given by whoever had the
// toolkit read it (the one reader of a PDF's fields).
class ShellItem {
public:
    ShellItem(const QString& folder, const QString& name);

    // The name as the folder lists it.
    const QString& name() const { return name_; }
    const QString& path() const { return path_; }

    const QFileInfo& fileInfo() const;
    // The document information given for the item; empty when none was.
    const QMap<QString, QString>& pdfInfo() const;
    void setPdfInfo(const QMap<QString, QString>& info) const;

private:
    struct Details;

    QString name_;
    QString path_;
    std::shared_ptr<Details> details_;
};
