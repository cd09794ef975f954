#include "DragAndDrop.h"

#include "AddFolder.h"
#include "FileList.h"

#include <QDir>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

QStringList DraggedPaths(const QMimeData* data) {
    QStringList paths;
    if (!data || !data->hasUrls()) {
        return paths;
    }
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) {
            paths << QDir::toNativeSeparators(url.toLocalFile());
        }
    }
    return paths;
}

Qt::DropAction FileDropAction(Qt::DropActions possible) {
    if (possible.testFlag(Qt::CopyAction)) {
        return Qt::CopyAction;
    }
    return possible.testFlag(Qt::LinkAction) ? Qt::LinkAction : Qt::IgnoreAction;
}

void AppendDropped(FileList& list, const QString& path) {
    // A folder may come with a separator at its end; the name decides whether it is hidden.
    const QFileInfo info(QDir::cleanPath(path));
    if (!info.isDir() || info.isHidden()) {
        list.append(path);
        return;
    }
    // Each dropped folder is walked from a set of its own.
    QStringList folders{WithTrailingSeparator(path)};
    CollectSubFolders(folders, true);
    AppendFolderFiles(list, folders, QStringLiteral("*.*"));
}
