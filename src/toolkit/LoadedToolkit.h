// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <sys/types.h>
#include <optional>

// Our toolkit kept loaded for a run (`pdftk --serve`): one process, started once, that runs
// each call itself, its reading in a worker of its own, so a file no longer pays the
// toolkit's start-up. Only our own toolkit says hello; any other (or one that exits at once)
// leaves this not ready, and the caller keeps to one call per file (RunAndWait). The served
// process and its worker end with the thread that made this object (PR_SET_PDEATHSIG), the
// served process cleaning up as a one-call run does.
class LoadedToolkit {
public:
    // Starts `toolkit` and waits a short time for its hello.
    explicit LoadedToolkit(const QString& toolkit);
    ~LoadedToolkit();
    LoadedToolkit(const LoadedToolkit&) = delete;
    LoadedToolkit& operator=(const LoadedToolkit&) = delete;

    // Said hello and has not died or been given up since.
    bool ready() const { return sock_ >= 0; }
    const QString& toolkit() const { return toolkit_; }

    // RunAndWait's call for the loaded toolkit: the same arguments, standard input, handed-over
    // descriptor and working folder, the same result (exit code, 128 + a signal, the error
    // tail). Serves the events meanwhile when called on the application's thread. Empty
    // when the call was not for this toolkit or never reached it (nothing was started): the
    // caller runs it as one call. A served process that ends during the call, or does not
    // acknowledge it (or tell its end once the worker has ended) within kAnswerMs, fails the
    // call, a line in the tail saying why, and is not ready any more.
    // `output`, when given, is the empty file the command line names as its output, which the
    // toolkit then writes into rather than renaming a file of its own onto it.
    std::optional<int> run(const QString& commandLine, const QByteArray& input,
                           QByteArray* errorTail, int handedOver = -1, int workingFolder = -1,
                           int output = -1);

    static constexpr int kHelloMs = 3000;
    static constexpr int kAnswerMs = 5000;

private:
    enum class Waited { Readable, Also, TimedOut, Broken };
    // Until the socket (or `also`, when given) is readable.
    Waited waitReadable(int timeoutMs, int also = -1);
    void giveUp();

    QString toolkit_;
    int sock_ = -1;
    pid_t pid_ = -1;
    int endStatus_ = 0;  // of the served process, once given up
};
