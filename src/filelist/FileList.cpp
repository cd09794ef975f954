#include "FileList.h"

#include "HandlerFailure.h"

#include <QHash>
#include <QTreeWidget>

namespace {
QTreeWidgetItem* selectedItem(const QTreeWidget* view) {
    const QList<QTreeWidgetItem*> selected = view->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}
}  // namespace

void FileList::append(const QString& path) {
    auto* item = new QTreeWidgetItem(view_);
    item->setText(0, path);
    item->setToolTip(0, path);
}

void FileList::append(const QStringList& paths) {
    if (paths.isEmpty()) {
        return;
    }
    QList<QTreeWidgetItem*> items;
    items.reserve(paths.size());
    for (const QString& path : paths) {
        items << new QTreeWidgetItem(QStringList{path});
        items.last()->setToolTip(0, path);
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
        const auto left = wanted.find(row->text(0));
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
    return item->text(0);
}

QString FileList::currentText() const {
    const QTreeWidgetItem* item = view_->currentItem();
    if (!item || !item->isSelected()) {
        throw HandlerFailure(QStringLiteral("Object variable or With block variable not set"));
    }
    return item->text(0);
}

QString FileList::selectedText() const {
    const QTreeWidgetItem* item = selectedItem(view_);
    if (!item) {
        throw HandlerFailure(QStringLiteral("Object variable or With block variable not set"));
    }
    return item->text(0);
}
