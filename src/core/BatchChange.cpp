// SPDX-License-Identifier: GPL-3.0-or-later
#include "BatchChange.h"

#include "HandlerFailure.h"
#include "LoadedToolkit.h"
#include "PathHelpers.h"
#include "RunAndWait.h"
#include "SideFile.h"
#include "ToolkitContract.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QThreadPool>

#include <sys/stat.h>

#include <array>
#include <optional>

namespace {

// Served toolkits started in one run beyond one per slot, for those that died: a toolkit that
// keeps dying is then run one call per file.
constexpr int kLoadedRestarts = 16;

// The step whose failure is reported when field k is added to the info text.
int valueStep(int k, const FieldChoices& chosen) {
    static constexpr std::array<int, FieldChoices::kFieldCount> steps = {124, 144, 154, 164,
                                                                         174, 184, 194, 204};
    if (k == 0 && !chosen.fields[0].changeTo) {
        return 134;  // the title from the file name
    }
    return steps.at(static_cast<std::size_t>(k));
}

// What a failure is reported as, and the text that names the file among those not changed.
std::pair<QString, QString> describe(std::exception_ptr failure, int number) {
    try {
        std::rethrow_exception(failure);
    } catch (const HandlerFailure& e) {
        return {e.description(), e.description()};
    } catch (const std::exception& e) {
        return {QString::fromUtf8(e.what()), QString::fromUtf8(e.what())};
    } catch (...) {
        return {QStringLiteral("Unknown error"), QStringLiteral("step %1 failed").arg(number)};
    }
}

}  // namespace

// Why a file was not changed, met where no hook may be called: the step to report as a
// fault of the program (0 for none), what is reported, and the reason the file is named with.
struct BatchChange::Failure {
    int step = 0;
    QString reported;
    QString reason;
};

struct BatchChange::Job {
    int index = 0;
    int slot = 0;
    QString path;
    QString infoPath;
    QList<InfoField> fields;
    QString password;
    bool removeOtherMetadata = false;
    std::unique_ptr<SideFile> side;
    ToolkitCall call;
    LoadedToolkit* loaded = nullptr;  // the slot's, while the job runs
    std::optional<std::pair<quint64, quint64>> identity;
    int exitCode = -1;
    QByteArray errors;
    std::optional<Failure> runFailure;  // the toolkit's run itself threw
    std::optional<Failure> failure;
};

namespace {

// Runs `body`; a throw becomes the failure of step `number`, the file named with `prefix`
// and what went wrong.
template <typename F>
std::optional<BatchChange::Failure> attempt(int number, F&& body, const QString& prefix = {}) {
    try {
        std::forward<F>(body)();
        return std::nullopt;
    } catch (...) {
        auto [reported, named] = describe(std::current_exception(), number);
        return BatchChange::Failure{number, reported, prefix + named};
    }
}

}  // namespace

BatchChange::BatchChange(const QString& programFolder, Hooks hooks)
    : programFolder_(programFolder), hooks_(std::move(hooks)) {}

BatchChange::~BatchChange() {
    delete pool_;  // waits for runs still under way
    stopSyncing();
}

QString BatchChange::infoFilePath(int slot) {
    return slot == 0 ? InfoFilePath()
                     : JoinPath(WorkFolder(), QStringLiteral("info%1.txt").arg(slot + 1));
}

template <typename F>
bool BatchChange::step(int number, F&& body, QString* why) {
    try {
        std::forward<F>(body)();
        return true;
    } catch (...) {
        const auto [reported, named] = describe(std::current_exception(), number);
        if (why) {
            *why = named;
        }
        hooks_.fault(number, reported);
        return false;
    }
}

template <typename F>
bool BatchChange::test(int number, F&& condition) {
    try {
        return std::forward<F>(condition)();
    } catch (...) {
        hooks_.fault(number, describe(std::current_exception(), number).first);
        return true;  // a failed test enters the guarded branch
    }
}

QList<NotChanged> BatchChange::run(int n) {
    notChanged_.clear();
    ended_.clear();
    signedChanged_ = 0;
    notCleaned_.clear();
    freeSlots_.clear();
    freed_.clear();  // the last run's, all free again
    for (int slot = 0; slot < jobs_; ++slot) {
        freeSlots_.insert(slot);
    }
    loaded_.clear();
    loaded_.resize(std::size_t(jobs_));
    loadedStarts_ = 0;
    infoPaths_.assign(std::size_t(jobs_), {});
    // A switch for measuring the one-call path against the loaded one.
    oneCallOnly_ = qEnvironmentVariable("QUILLSET_TOOLKIT_ONE_CALL") == QLatin1String("1");
    for (int i = 1; i <= n && !hooks_.stopRequested(); ++i) {
        // Slots beyond one per core only for a served toolkit, when their number was ours.
        const auto usable = [&] {
            return byDefault_ && oneCallOnly_ ? qMax(QThread::idealThreadCount(), 1) : jobs_;
        };
        waitWhile([&] { return freeSlots_.empty() || *freeSlots_.begin() >= usable(); });
        if (hooks_.stopRequested()) {
            break;  // asked while waiting for a slot
        }
        const int slot = *freeSlots_.begin();
        std::unique_ptr<Job> job = prepare(i, n, slot);
        if (!job) {
            continue;
        }
        job->loaded = loadedFor(slot);
        if (jobs_ == 1) {
            // On this thread, so the toolkit is this program's direct child as it always was.
            step(246, [&] { runToolkit(*job); });
            job->failure = settle(*job);
            finish(*job);
        } else {
            start(std::move(job));
        }
    }
    waitWhile([&] { return inFlight_ > 0; });
    stopSyncing();
    loaded_.clear();
    // Stopped: the files never begun are named too, but not as ended.
    for (int i = 1; i <= n && hooks_.stopRequested(); ++i) {
        if (ended_.count(i) == 0) {
            QString path;
            step(108, [&] { path = hooks_.path(i); });
            if (!path.isEmpty()) {
                notChanged_.insert(i, {path, NotBegunReason()});
            }
        }
    }
    return notChanged_.values();
}

std::unique_ptr<BatchChange::Job> BatchChange::prepare(int i, int n, int slot) {
    step(104, [&] { hooks_.begun(i, n); });
    auto job = std::make_unique<Job>();
    job->index = i;
    job->slot = slot;
    step(108, [&] { job->path = hooks_.path(i); });
    if (job->path.isEmpty()) {
        return nullptr;  // no file to work on
    }
    const QString& path = job->path;
    QString baseName;
    step(110, [&] { baseName = FileNameOf(path); });
    step(112, [&] { baseName = NameShown(StripExtension(baseName)); });

    // Read afresh for every file: a change made during the run counts for the files not yet
    // begun.
    FieldChoices chosen;
    step(116, [&] { chosen = hooks_.choices(i, path); });
    for (int k = 0; k < FieldChoices::kFieldCount; ++k) {
        step(valueStep(k, chosen), [&] {
            if (auto field = chosen.infoField(k, baseName)) {
                job->fields.append(*field);
            }
        });
    }
    job->removeOtherMetadata = chosen.removeOtherMetadata;
    QString why;
    if (!step(
            206, [&] { job->infoPath = infoPathFor(slot); }, &why)) {
        notChanged(*job, why);
        return nullptr;
    }
    // One call at a time, all on this thread, in the order it always was. Several: the file
    // work goes with the toolkit's run, off this thread.
    if (jobs_ == 1 && failed(*job, writeInfo(*job))) {
        return nullptr;
    }

    if (test(220, [&] { return hooks_.passwordWanted(); })) {
        step(222, [&] { job->password = hooks_.password(path); });
    }
    if (hooks_.stopRequested()) {
        return nullptr;
    }

    // One file is never worked on twice at once: listed twice, it waits for the other.
    struct stat st {};
    if (::stat(NameToBytes(path).constData(), &st) == 0) {
        job->identity = std::pair<quint64, quint64>(st.st_dev, st.st_ino);
        waitWhile([&] { return running_.count(*job->identity) > 0; });
    }
    if (jobs_ == 1 && failed(*job, reserve(*job))) {
        return nullptr;
    }
    return job;
}

std::optional<BatchChange::Failure> BatchChange::writeInfo(Job& job) {
    // Without this file's info text the toolkit would apply the previous file's. A plain
    // write, never synced to disk: the file lives in this program's own folder, which no one
    // else can write in, and only until the toolkit has read it; a file whose text is not
    // wholly written is not begun.
    QFile info(job.infoPath);
    const QString prefix = QStringLiteral("the info file could not be written: ");
    std::optional<Failure> failure = attempt(
        208,
        [&] {
            // Not emptied first: a file cut to nothing and grown again costs the file system
            // a block freed and taken each time; the length is set once written.
            if (!info.open(QIODevice::ReadWrite)) {
                throw HandlerFailure(info.errorString());
            }
        },
        prefix);
    if (!failure) {
        failure = attempt(
            210,
            [&] {
                const QByteArray text = InfoText(job.fields);
                if (info.write(text) != text.size() || !info.resize(text.size()) || !info.flush()) {
                    throw HandlerFailure(info.errorString());
                }
            },
            prefix);
    }
    if (!failure) {
        failure = attempt(
            212,
            [&] {
                info.close();
                if (info.error() != QFileDevice::NoError) {
                    throw HandlerFailure(info.errorString());
                }
            },
            prefix);
    }
    return failure;
}

std::optional<BatchChange::Failure> BatchChange::reserve(Job& job) {
    // Reserved before the command names it: the toolkit never writes over a file of the
    // user's. A side file that cannot be had is the file's failure, not the program's.
    try {
        job.side = std::make_unique<SideFile>(job.path);
    } catch (const HandlerFailure& failure) {
        return Failure{0, {}, failure.description()};
    } catch (...) {
        const auto [reported, named] = describe(std::current_exception(), 244);
        return Failure{244, reported, named};
    }
    return attempt(224, [&] {
        // The toolkit reads the file the side file's reservation opened, never the name
        // again: a link repointed meanwhile changes nothing.
        job.call = UpdateCommand(programFolder_, job.side->toolkitInput(), job.infoPath,
                                 job.side->name(), job.password, job.removeOtherMetadata);
    });
}

bool BatchChange::failed(const Job& job, const std::optional<Failure>& failure) {
    if (!failure) {
        return false;
    }
    if (failure->step == 208 || failure->step == 210) {
        // The working folder may have gone: the next file of this slot checks it afresh.
        infoPaths_.at(std::size_t(job.slot)) = {};
    }
    if (failure->step != 0) {
        hooks_.fault(failure->step, failure->reported);
    }
    notChanged(job, failure->reason);
    return true;
}

int BatchChange::defaultJobs() {
    // Each served call waits on its toolkit and the disk about as long as it works.
    return 2 * qMax(QThread::idealThreadCount(), 1);
}

QString BatchChange::infoPathFor(int slot) {
    // One look at the working folder per file; its full check once it is gone.
    WorkFile& cached = infoPaths_.at(std::size_t(slot));
    struct stat folder {};
    if (cached.path.isEmpty() || ::lstat(cached.folder.constData(), &folder) != 0 ||
        !S_ISDIR(folder.st_mode)) {
        cached.path = infoFilePath(slot);
        cached.folder = NameToBytes(cached.path.left(cached.path.lastIndexOf(QLatin1Char('/'))));
    }
    return cached.path;
}

void BatchChange::start(std::unique_ptr<Job> job) {
    if (!pool_) {
        pool_ = new QThreadPool;
    }
    pool_->setMaxThreadCount(jobs_);
    freeSlots_.erase(job->slot);
    if (job->identity) {
        running_.insert(*job->identity);
    }
    ++inFlight_;
    if (!syncer_.joinable()) {
        syncStop_ = false;
        syncer_ = std::thread([this] { syncFolders(); });
    }
    Job* run = job.release();
    pool_->start([this, run] {
        run->failure = writeInfo(*run);
        if (!run->failure) {
            run->failure = reserve(*run);
        }
        if (!run->failure) {
            run->runFailure = attempt(246, [&] { runToolkit(*run); });
            run->failure = settle(*run);
        }
        const bool replaced = !run->failure && run->side;
        {
            const std::lock_guard<std::mutex> lock(finishedLock_);
            freed_.push_back(run->slot);
            (replaced ? toSync_ : finished_).emplace_back(run);
        }
        if (replaced) {
            syncWake_.notify_one();
        }
        // Wakes the calling thread's wait.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [] {}, Qt::QueuedConnection);
    });
}

void BatchChange::syncFolders() {
    std::unique_lock<std::mutex> lock(finishedLock_);
    for (;;) {
        syncWake_.wait(lock, [&] { return syncStop_ || !toSync_.empty(); });
        if (toSync_.empty()) {
            return;
        }
        std::deque<std::unique_ptr<Job>> group;
        group.swap(toSync_);
        lock.unlock();
        // The side files go to disk together; each replaces its document once its own is
        // there.
        for (const std::unique_ptr<Job>& job : group) {
            job->side->startSync();
        }
        for (const std::unique_ptr<Job>& job : group) {
            job->failure = replace(*job);
            if (job->failure) {
                job->side.reset();
            }
        }
        // One sync of a folder serves every file renamed in it before; its failure counts
        // for each of them.
        for (std::size_t i = 0; i < group.size(); ++i) {
            Job& job = *group[i];
            if (!job.side || !job.side->renamed()) {
                job.side.reset();
                continue;
            }
            std::optional<Failure> failure;
            try {
                job.side->syncFolder();
            } catch (const HandlerFailure& e) {
                failure = Failure{0, {}, e.description()};
            }
            for (std::size_t k = i + 1; k < group.size(); ++k) {
                Job& other = *group[k];
                if (other.side && other.side->renamed() && other.side->sameFolder(*job.side)) {
                    other.failure = failure;
                    other.side.reset();
                }
            }
            job.failure = failure;
            job.side.reset();
        }
        lock.lock();
        for (std::unique_ptr<Job>& job : group) {
            finished_.push_back(std::move(job));
        }
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [] {}, Qt::QueuedConnection);
    }
}

void BatchChange::stopSyncing() {
    if (!syncer_.joinable()) {
        return;
    }
    {
        const std::lock_guard<std::mutex> lock(finishedLock_);
        syncStop_ = true;
    }
    syncWake_.notify_one();
    syncer_.join();
}

void BatchChange::collectFinished() {
    {
        const std::lock_guard<std::mutex> lock(finishedLock_);
        for (const int slot : freed_) {
            freeSlots_.insert(slot);
        }
        freed_.clear();
    }
    for (;;) {
        std::unique_ptr<Job> job;
        {
            const std::lock_guard<std::mutex> lock(finishedLock_);
            if (finished_.empty()) {
                return;
            }
            job = std::move(finished_.front());
            finished_.pop_front();
        }
        if (job->runFailure) {
            hooks_.fault(246, job->runFailure->reported);
        }
        finish(*job);
        if (job->identity) {
            running_.erase(*job->identity);
        }
        --inFlight_;
    }
}

void BatchChange::waitWhile(const std::function<bool()>& busy) {
    collectFinished();
    while (busy()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        collectFinished();
    }
}

LoadedToolkit* BatchChange::loadedFor(int slot) {
    // On the calling thread, the slot free: the served toolkit lives as long as this thread.
    std::unique_ptr<LoadedToolkit>& loaded = loaded_.at(std::size_t(slot));
    if (loaded && loaded->ready()) {
        return loaded.get();
    }
    loaded.reset();
    if (oneCallOnly_ || loadedStarts_ >= jobs_ + kLoadedRestarts) {
        return nullptr;
    }
    ++loadedStarts_;
    loaded = std::make_unique<LoadedToolkit>(ToolkitPath(programFolder_));
    if (!loaded->ready()) {
        // Not ours (or not answering): the one-call contract for the rest of the run.
        loaded.reset();
        oneCallOnly_ = true;
    }
    return loaded.get();
}

void BatchChange::runToolkit(Job& job) {
    std::optional<int> served;
    if (job.loaded) {
        served = job.loaded->run(job.call.commandLine, job.call.input, &job.errors,
                                 job.side->descriptor(), job.side->folder(), job.side->reserved());
    }
    job.exitCode = served ? *served
                          : RunAndWait(job.call.commandLine, kStyleHidden, job.call.input,
                                       &job.errors, job.side->descriptor(), job.side->folder());
    // Its messages name the file as the person listed it.
    job.errors.replace(job.side->toolkitInput().toLatin1(), NameToBytes(NameShown(job.path)));
}

std::optional<BatchChange::Failure> BatchChange::settle(Job& job) {
    if (job.exitCode != 0) {
        // What a failed or killed run left is no whole document; the side file goes with it.
        return Failure{0, {}, ToolkitFailure(job.exitCode, job.errors)};
    }
    bool written = false;
    if (auto failure = attempt(248, [&] {
            struct stat side {};
            written =
                ::stat(NameToBytes(job.side->path()).constData(), &side) == 0 && side.st_size > 0;
        })) {
        failure->reason = QStringLiteral("the toolkit wrote no document");
        return failure;
    }
    if (!written) {
        return Failure{0, {}, QStringLiteral("the toolkit wrote no document")};
    }
    if (jobs_ > 1) {
        return std::nullopt;  // replaced by the sync thread, with the others ready with it
    }
    return replace(job);
}

std::optional<BatchChange::Failure> BatchChange::replace(Job& job) {
    try {
        job.side->replaceTarget();
        if (jobs_ == 1 && job.side->renamed()) {
            job.side->syncFolder();
        }
    } catch (const HandlerFailure& failure) {
        return Failure{0, {}, failure.description()};
    }
    if (jobs_ == 1) {
        job.side.reset();
    }
    return std::nullopt;
}

void BatchChange::finish(Job& job) {
    if (failed(job, job.failure)) {
        return;
    }
    signedChanged_ += ToolkitNotedSigned(job.errors) ? 1 : 0;
    for (const QString& what : ToolkitNotCleaned(job.errors)) {
        notCleaned_.append({job.path, QStringLiteral("not cleaned: ") + what});
    }
    ended_.insert(job.index);
    hooks_.ended(job.index, job.path, {});
}

void BatchChange::notChanged(const Job& job, const QString& reason) {
    notChanged_.insert(job.index, {job.path, reason});
    ended_.insert(job.index);
    hooks_.ended(job.index, job.path, reason);
}
