// SPDX-License-Identifier: GPL-3.0-or-later
#include "AddFolder.h"

#include "Dialogs.h"
#include "FileList.h"
#include "PathHelpers.h"

#include <QDir>

namespace {

// Rows a list lays out in a few milliseconds.
constexpr int kShortList = 10000;

QString withoutTrailingSeparator(const QString& folder) {
    return folder.endsWith(NativeSeparator()) ? folder.chopped(1) : folder;
}

}  // namespace

QString BrowseForFolder(QWidget* owner, const QString& prompt) {
    return QDir::toNativeSeparators(Dialogs::folder(owner, prompt));
}

void AppendFolderFiles(FileList& list, const QStringList& folders, const QString& pattern) {
    WalkServing serving;
    // The list lays out all its rows again after each insertion. Rows found go in before the
    // window is served, so what a person does to the list meets every row found so far; only
    // in a long list do they wait until they are a quarter of it, which keeps a scan of a
    // huge tree linear.
    QStringList rows;
    for (const QString& folder : folders) {
        if (serving.due()) {
            if (list.count() < kShortList || rows.size() * 4 >= list.count()) {
                list.append(std::exchange(rows, {}));
            }
            serving.serve();
        }
        const QString base = withoutTrailingSeparator(folder);
        for (const QString& name : ListFolderFiles(base, pattern)) {
            if (!name.startsWith(QLatin1Char('~'))) {
                rows << JoinPath(base, name);
            }
        }
    }
    list.append(rows);
}
