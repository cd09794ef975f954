// SPDX-License-Identifier: GPL-3.0-or-later
#include "OwnChild.h"

#include <QByteArray>
#include <QFile>

#include <unistd.h>

#include <csignal>

namespace {

// The parent of `pid` from /proc, or 0.
pid_t parentOf(pid_t pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) {
        return 0;
    }
    const QByteArray line = stat.readAll();
    // "pid (name) state ppid ...": the name may hold blanks and parentheses.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 1 ? fields[1].toInt() : 0;
}

}  // namespace

bool SignalOwnChild(pid_t pid, int sig) {
    if (pid <= 0) {
        return false;
    }
    for (pid_t up = parentOf(pid); up > 1; up = parentOf(up)) {
        if (up == ::getpid()) {
            return ::kill(pid, sig) == 0;
        }
    }
    return false;
}
