// SPDX-License-Identifier: GPL-3.0-or-later
#include "KilledRuns.h"

#include "PathHelpers.h"
#include "RewriteIntent.h"
#include "RunRecord.h"

#include <QDir>
#include <QSet>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>

namespace {

// Removes what a program noted as made under `entry`: its names carry the program's id, so
// each is its own (or another program's of this user with the same record, which is gone).
void removeMade(const RunRecord::Entry& entry, const QSet<QByteArray>& kept) {
    const qsizetype slash = entry.prefix.lastIndexOf('/');
    const QByteArray folder = slash == 0 ? QByteArray("/") : entry.prefix.left(slash);
    const QByteArray begins = entry.prefix.mid(slash + 1);
    DIR* dir = ::opendir(folder.constData());
    if (!dir) {
        return;
    }
    while (const dirent* made = ::readdir(dir)) {
        const QByteArray path = folder + '/' + made->d_name;
        struct stat st {};
        if (!QByteArray(made->d_name).startsWith(begins) || kept.contains(path) ||
            ::lstat(path.constData(), &st) != 0 || st.st_uid != ::geteuid()) {
            continue;
        }
        if (entry.kind == "side" && S_ISREG(st.st_mode)) {
            ::unlink(path.constData());
        } else if (entry.kind == "work" && S_ISDIR(st.st_mode)) {
            QDir(NameFromBytes(path)).removeRecursively();
        }
    }
    ::closedir(dir);
}

}  // namespace

QStringList KilledRuns::putRight() {
    QStringList told;
    try {
        RunRecord::forEachEnded([&](const QByteArray& stem) {
            QSet<QByteArray> kept;
            bool whole = true;
            for (const QByteArray& intent : RunRecord::intentsOf(stem)) {
                QByteArray sideKept;
                const QString line = RewriteIntent::resume(intent, &sideKept);
                if (!line.isEmpty()) {
                    told << line;
                }
                kept.insert(sideKept);
                whole = whole && ::access(intent.constData(), F_OK) != 0;
            }
            for (const RunRecord::Entry& entry : RunRecord::entries(stem)) {
                removeMade(entry, kept);
            }
            // A record that could not be completed stays for the next start.
            return whole;
        });
    } catch (const std::runtime_error&) {
        // No state folder: nothing was noted that could be put right.
    }
    return told;
}
