// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileList.h"

#include "HandlerFailure.h"
#include "PathHelpers.h"

#include <QHash>
#include <QTreeWidget>

namespace {

// A row shows a name whose bytes are not UTF-8 with replacement characters, its exact bytes
// in the tooltip; the exact name stays in a role of its own for every operation.
constexpr int kExactName = Qt::UserRole;

QTreeWidgetItem* rowFor(const QString& path) {
    auto* item = new QTreeWidgetItem(QStringList{NameShown(path)});
    item->setToolTip(0, NameSpelled(path));  // the whole path, which the row may cut
    if (item->text(0) != path) {
        item->setData(0, kExactName, path);
    }
    return item;
}

QString exactName(const QTreeWidgetItem* item) {
    const QVariant exact = item->data(0, kExactName);
    return exact.isValid() ? exact.toString() : item->text(0);
}

QTreeWidgetItem* selectedItem(const QTreeWidget* view) {
    const QList<QTreeWidgetItem*> selected = view->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}
}  // namespace

void FileList::append(const QString& path) {
    view_->addTopLevelItem(rowFor(path));
}

void FileList::append(const QStringList& paths) {
    if (paths.isEmpty()) {
        return;
    }
    QList<QTreeWidgetItem*> items;
    items.reserve(paths.size());
    for (const QString& path : paths) {
        items << rowFor(path);
    }
    view_->addTopLevelItems(items);
}

bool FileList::removeSelected() {
    const QList<QTreeWidgetItem*> selected = view_->selectedItems();
    qDeleteAll(selected);
    return !selected.isEmpty();
}

void FileList::keepOnly(const QStringList& paths) {
    QHash<QString, int> wanted;
    for (const QString& path : paths) {
        ++wanted[path];
    }
    QList<QTreeWidgetItem*> kept;
    for (QTreeWidgetItem* row : view_->invisibleRootItem()->takeChildren()) {
        const auto left = wanted.find(exactName(row));
        if (left != wanted.end() && *left > 0) {
            --*left;
            kept << row;
        } else {
            delete row;
        }
    }
    view_->addTopLevelItems(kept);
}

void FileList::clear() {
    view_->clear();
}

int FileList::count() const {
    return view_->topLevelItemCount();
}

QString FileList::rowText(int i) const {
    const QTreeWidgetItem* item = view_->topLevelItem(i - 1);
    if (!item) {
        throw HandlerFailure(QStringLiteral("Index out of bounds"));
    }
    return exactName(item);
}

QString FileList::currentText() const {
    const QTreeWidgetItem* item = view_->currentItem();
    if (!item || !item->isSelected()) {
        throw HandlerFailure(QStringLiteral("Object variable or With block variable not set"));
    }
    return exactName(item);
}

QString FileList::selectedText() const {
    const QTreeWidgetItem* item = selectedItem(view_);
    if (!item) {
        throw HandlerFailure(QStringLiteral("Object variable or With block variable not set"));
    }
    return exactName(item);
}
