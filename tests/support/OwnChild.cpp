// SPDX-License-Identifier: GPL-3.0-or-later
#include "OwnChild.h"

#include <QByteArray>
#include <QFile>

#include <unistd.h>

#include <csignal>

namespace {

// The state and parent of `pid` from /proc; empty when it is gone.
QList<QByteArray> stateOf(pid_t pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QByteArray line = stat.readAll();
    // "pid (name) state ppid ...": the name may hold blanks and parentheses.
    return line.mid(line.lastIndexOf(')') + 2).split(' ').mid(0, 2);
}

pid_t parentOf(pid_t pid) {
    const QList<QByteArray> fields = stateOf(pid);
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

bool HoldOwnChild(pid_t pid) {
    if (!SignalOwnChild(pid, SIGSTOP)) {
        return false;
    }
    for (int look = 0; look < 2000; ++look) {
        const QList<QByteArray> fields = stateOf(pid);
        const QByteArray state = fields.value(0);
        if (state == "T") {
            return true;
        }
        if (state != "R" && state != "S" && state != "D") {
            break;  // a zombie, or gone
        }
        ::usleep(100);
    }
    SignalOwnChild(pid, SIGCONT);
    return false;
}

pid_t ToolkitChildOf(long long parent) {
    QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(parent));
    if (children.open(QIODevice::ReadOnly)) {
        for (const QByteArray& pid : children.readAll().trimmed().split(' ')) {
            if (QFile::symLinkTarget("/proc/" + pid + "/exe").endsWith(QLatin1String("/pdftk"))) {
                return pid.toInt();
            }
        }
    }
    return 0;
}
