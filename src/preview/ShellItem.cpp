// SPDX-License-Identifier: GPL-3.0-or-later
#include "ShellItem.h"

#include "PathHelpers.h"

#include <optional>

struct ShellItem::Details {
    std::optional<QFileInfo> fileInfo;
    QMap<QString, QString> pdfInfo;
};

ShellItem::ShellItem(const QString& folder, const QString& name)
    : name_(name), path_(JoinPath(folder, name)), details_(std::make_shared<Details>()) {}

const QFileInfo& ShellItem::fileInfo() const {
    if (!details_->fileInfo) {
        details_->fileInfo.emplace(path_);
    }
    return *details_->fileInfo;
}

const QMap<QString, QString>& ShellItem::pdfInfo() const {
    return details_->pdfInfo;
}

void ShellItem::setPdfInfo(const QMap<QString, QString>& info) const {
    details_->pdfInfo = info;
}
