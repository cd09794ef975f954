// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FieldChoices.h"
#include "RunSummary.h"

#include <QList>
#include <QMap>
#include <QString>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <utility>
#include <vector>

class LoadedToolkit;

// The change of many files in one run. For each file the chosen fields go to an info file in
// this program's working folder, a side file is reserved beside the document, the toolkit
// writes the updated document into it, and the side file takes the document's place with the
// document's identity (SideFile). A file that is not changed is collected with its reason and
// the run goes on.
//
// Up to `jobs` toolkit runs go at once, each with its own info file and side file; files are
// begun in list order, and one file (same device and inode) is never worked on twice at once.
// Every hook is called on the thread that called run(), whose events are served meanwhile.
//
// The numbered steps are the fields window's: a step that fails through a fault of the
// program itself goes to `fault` (the window reports it). A file the batch cannot replace
// (permissions, a read-only folder, a full disk, a change made meanwhile) is no fault: it is
// only named among those not changed.
class BatchChange {
public:
    struct Hooks {
        // Listed file i, counted from 1; empty when there is none.
        std::function<QString(int i)> path;
        // What file i's fields become, read when the file is begun.
        std::function<FieldChoices(int i, const QString& path)> choices;
        // Whether a password is asked for, and the one for a file (both per file).
        std::function<bool()> passwordWanted;
        std::function<QString(const QString& path)> password;
        // True once no further file is to be begun.
        std::function<bool()> stopRequested;
        // File i of n is begun; file i has ended, changed (`reason` empty) or not.
        std::function<void(int i, int n)> begun;
        std::function<void(int i, const QString& path, const QString& reason)> ended;
        // A step failed through a fault of the program: its number and what went wrong.
        std::function<void(int step, const QString& description)> fault;
    };

    BatchChange(const QString& programFolder, Hooks hooks);
    ~BatchChange();
    BatchChange(const BatchChange&) = delete;
    BatchChange& operator=(const BatchChange&) = delete;

    // At most this many toolkit runs at once; 1 runs them one after another on the calling
    // thread. 0 (and less): defaultJobs() while the toolkit is served, one per core for a
    // toolkit started for every call (another program, each a process of its own size).
    void setJobs(int jobs) {
        byDefault_ = jobs <= 0;
        jobs_ = byDefault_ ? defaultJobs() : jobs;
    }
    int jobs() const { return jobs_; }

    // Changes files 1 to n and returns those not changed, in list order; once a stop is
    // requested, the files not begun among them (NotBegunReason(), never passed to `ended`).
    QList<NotChanged> run(int n);
    // How many of the files the last run changed were signed (their signatures now broken).
    int signedChanged() const { return signedChanged_; }
    // The files the last run changed without cleaning all it was asked to, each with what
    // stayed, in the order they ended.
    const QList<NotChanged>& notCleaned() const { return notCleaned_; }

    // The info file of a toolkit run slot: the working folder's info.txt for the first.
    static QString infoFilePath(int slot);
    // Calls at once unless told otherwise: two per core, as each call waits on the disk and on
    // its toolkit about as long as it works.
    static int defaultJobs();

    struct Failure;

private:
    struct Job;

    // On the calling thread: the file's fields read, its password asked, and with one call
    // at a time its file work done (info file, side file, command).
    std::unique_ptr<Job> prepare(int i, int n, int slot);
    // File work that calls no hook, so that several runs do it off the calling thread.
    QString infoPathFor(int slot);
    std::optional<Failure> writeInfo(Job& job);
    std::optional<Failure> reserve(Job& job);
    std::optional<Failure> settle(Job& job);
    // The side file in the document's place; with one call at a time, its folder synced too.
    std::optional<Failure> replace(Job& job);
    bool failed(const Job& job, const std::optional<Failure>& failure);
    void start(std::unique_ptr<Job> job);
    LoadedToolkit* loadedFor(int slot);
    void runToolkit(Job& job);
    void finish(Job& job);
    void collectFinished();
    void syncFolders();
    void stopSyncing();
    void waitWhile(const std::function<bool()>& busy);
    void notChanged(const Job& job, const QString& reason);

    template <typename F>
    bool step(int number, F&& body, QString* why = nullptr);
    template <typename F>
    bool test(int number, F&& condition);

    QString programFolder_;
    Hooks hooks_;
    int jobs_ = 1;
    bool byDefault_ = false;
    QMap<int, NotChanged> notChanged_;  // by list position, of the run under way
    std::set<int> ended_;               // list positions ended, changed or not
    int signedChanged_ = 0;
    QList<NotChanged> notCleaned_;
    std::set<int> freeSlots_;
    std::set<std::pair<quint64, quint64>> running_;  // device and inode of files in work
    int inFlight_ = 0;
    std::mutex finishedLock_;
    std::deque<std::unique_ptr<Job>> finished_;  // toolkit runs ended, not yet finished here
    std::deque<int> freed_;                      // slots whose toolkit runs ended
    // Several at once: documents replaced by rename wait here for their folders' sync, done
    // off the slots so that the next files' runs go on meanwhile.
    std::deque<std::unique_ptr<Job>> toSync_;
    std::condition_variable syncWake_;
    bool syncStop_ = false;
    std::thread syncer_;
    class QThreadPool* pool_ = nullptr;
    // Our toolkit kept loaded per slot for the run; none once one would not load.
    std::vector<std::unique_ptr<LoadedToolkit>> loaded_;
    bool oneCallOnly_ = false;
    int loadedStarts_ = 0;
    // Each slot's info file, its folder checked once for the run rather than per file; given
    // up when a file's info text could not be written there.
    struct WorkFile {
        QString path;
        QByteArray folder;
    };
    std::vector<WorkFile> infoPaths_;
};
