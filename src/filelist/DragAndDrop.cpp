// SPDX-License-Identifier: GPL-3.0-or-later
#include "DragAndDrop.h"

#include "AddFolder.h"
#include "FileList.h"
#include "PathHelpers.h"

#include <QDir>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

#include <sys/stat.h>

namespace {

// A local path from one line of a raw URI list, its bytes as the source wrote them; empty
// for anything else.
QString localPath(QByteArray line) {
    if (line.endsWith('\r')) {
        line.chop(1);
    }
    if (!line.startsWith("file:")) {
        return {};
    }
    QByteArray rest = line.mid(5);
    if (rest.startsWith("//")) {
        const qsizetype slash = rest.indexOf('/', 2);
        const QByteArray host = rest.mid(2, slash < 0 ? -1 : slash - 2);
        if (slash < 0 || (!host.isEmpty() && host != "localhost")) {
            return {};
        }
        rest = rest.mid(slash);
    }
    return rest.startsWith('/') ? NameFromBytes(QByteArray::fromPercentEncoding(rest)) : QString();
}

}  // namespace

QStringList DraggedPaths(const QMimeData* data) {
    QStringList paths;
    if (!data || !data->hasUrls()) {
        return paths;
    }
    // The raw list: QUrl would turn a name's bytes that are not UTF-8 into look-alikes.
    const QByteArray raw = data->data(QStringLiteral("text/uri-list"));
    if (!raw.isEmpty()) {
        for (const QByteArray& line : raw.split('\n')) {
            const QString path = localPath(line);
            if (!path.isEmpty()) {
                paths << QDir::toNativeSeparators(path);
            }
        }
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
    const QString clean = QDir::cleanPath(path);
    struct stat st {};
    if (::stat(NameToBytes(clean).constData(), &st) != 0 || !S_ISDIR(st.st_mode) ||
        FileNameOf(clean).startsWith(QLatin1Char('.'))) {
        list.append(path);
        return;
    }
    // Each dropped folder is walked from a set of its own.
    QStringList folders{WithTrailingSeparator(path)};
    CollectSubFolders(folders, true);
    AppendFolderFiles(list, folders, QStringLiteral("*.*"));
}
