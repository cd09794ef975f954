// SPDX-License-Identifier: GPL-3.0-or-later
#include "RunAndWait.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#ifdef Q_OS_WIN
#include <windows.h>
#endif
#ifdef Q_OS_LINUX
#include <fcntl.h>
#include <sys/prctl.h>

#include <unistd.h>
#include <csignal>
#endif

namespace {

// A closer number for a failed start than QProcess gives: why could the program not run?
int StartErrorNumber(const QString& program) {
    if (program.isEmpty()) {
        return kErrorInvalidCall;
    }
    QString path = program;
    if (!program.contains(QLatin1Char('/')) && !program.contains(QLatin1Char('\\'))) {
        path = QStandardPaths::findExecutable(program);
        if (path.isEmpty()) {
            return kErrorFileNotFound;
        }
    }
    const QFileInfo info(path);
    if (!info.exists()) {
        // A folder on the way that cannot be searched hides the file from us.
        const QFileInfo folder(info.absolutePath());
        return folder.isDir() && !folder.isExecutable() ? kErrorPermissionDenied
                                                        : kErrorFileNotFound;
    }
    if (info.isDir()) {
        return kErrorPathFileAccess;
    }
    if (!info.isExecutable()) {
        return kErrorPermissionDenied;
    }
    return kErrorPathFileAccess;
}

#ifdef Q_OS_WIN
WORD ShowWindowFlag(int style) {
    switch (style) {
        case 0:
            return SW_HIDE;
        case 1:
            return SW_SHOWNORMAL;
        case 2:
            return SW_SHOWMINIMIZED;
        case 3:
            return SW_SHOWMAXIMIZED;
        case 4:
            return SW_SHOWNOACTIVATE;
        case 5:
            return SW_SHOW;
        default:
            return SW_SHOWMINNOACTIVE;
    }
}
#endif

}  // namespace

int SettleWindowStyle(int windowStyle) {
    return windowStyle < 0 || windowStyle > 6 ? kStyleMinimizedNoFocus : windowStyle;
}

QString QuoteArgument(const QString& text) {
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

int RunAndWait(const QString& commandLine, int windowStyle, const QByteArray& input,
               QByteArray* errorTail, int handedOver, int workingFolder) {
    const int style = SettleWindowStyle(windowStyle);
    QStringList arguments = QProcess::splitCommand(commandLine);
    const QString program = arguments.isEmpty() ? QString() : arguments.takeFirst();
    if (program.isEmpty()) {
        return kStartFailureBase + kErrorInvalidCall;
    }

    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    // Nobody reads the child's output; a full pipe must never stall it.
    process.setStandardOutputFile(QProcess::nullDevice());
    // Read as it comes, so a chatty child never fills the pipe; only the end is kept.
    const auto keepTail = [&] {
        errorTail->append(process.readAllStandardError());
        if (errorTail->size() > kErrorTailBytes) {
            errorTail->remove(0, errorTail->size() - kErrorTailBytes);
        }
    };
    if (errorTail) {
        errorTail->clear();
        QObject::connect(&process, &QProcess::readyReadStandardError, keepTail);
    } else {
        process.setStandardErrorFile(QProcess::nullDevice());
    }
    if (input.isEmpty()) {
        process.setStandardInputFile(QProcess::nullDevice());
    }
#ifdef Q_OS_WIN
    process.setCreateProcessArgumentsModifier([style](QProcess::CreateProcessArguments* args) {
        args->startupInfo->dwFlags |= STARTF_USESHOWWINDOW;
        args->startupInfo->wShowWindow = ShowWindowFlag(style);
    });
#else
    Q_UNUSED(style);
#endif
#ifdef Q_OS_LINUX
    const pid_t parent = ::getpid();
    process.setChildProcessModifier([parent, handedOver, workingFolder] {
        if (workingFolder >= 0 && ::fchdir(workingFolder) != 0) {
            ::_exit(127);
        }
        // In the child's table only; never a fixed number, which may be one of QProcess's
        // own pipes here.
        if (handedOver >= 0 && ::fcntl(handedOver, F_SETFD, 0) != 0) {
            ::_exit(127);
        }
        // Held back until the toolkit has its clean-up in place; it lets them through then.
        sigset_t held;
        sigemptyset(&held);
        sigaddset(&held, SIGTERM);
        sigaddset(&held, SIGINT);
        sigaddset(&held, SIGHUP);
        ::sigprocmask(SIG_BLOCK, &held, nullptr);
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != parent) {
            ::_exit(127);  // the program died before the line above took effect
        }
    });
#endif

    process.start();
    // Only the exec itself is waited for here, so a failed start returns at once and
    // serves no events.
    if (!process.waitForStarted(-1)) {
        return kStartFailureBase + StartErrorNumber(program);
    }
    if (!input.isEmpty()) {
        process.write(input);
        process.closeWriteChannel();
    }

    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    // A write error (the child stopped reading) also wakes the loop; only the child's end
    // ends the wait.
    while (process.state() != QProcess::NotRunning) {
        if (loop.exec() < 0) {
            // The program is quitting and no event loop runs any more: wait without spinning.
            process.waitForFinished(-1);
        }
    }

    if (errorTail) {
        keepTail();
    }
    if (process.exitStatus() == QProcess::CrashExit) {
        // As a shell reports a death by signal; never 0.
        return 128 + qMax(process.exitCode(), 0);
    }
    return process.exitCode();
}
