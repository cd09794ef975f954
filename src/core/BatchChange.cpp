// SPDX-License-Identifier: GPL-3.0-or-later
#include "BatchChange.h"

#include "HandlerFailure.h"
#include "PathHelpers.h"
#include "RunAndWait.h"
#include "SideFile.h"
#include "ToolkitContract.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QThreadPool>

#include <sys/stat.h>

#include <array>
#include <optional>

namespace {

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

struct BatchChange::Job {
    int index = 0;
    int slot = 0;
    QString path;
    QString infoPath;
    std::unique_ptr<SideFile> side;
    ToolkitCall call;
    std::optional<std::pair<quint64, quint64>> identity;
    int exitCode = -1;
    QByteArray errors;
    std::optional<QString> runFailure;  // the toolkit's run itself threw
};

BatchChange::BatchChange(const QString& programFolder, Hooks hooks)
    : programFolder_(programFolder), hooks_(std::move(hooks)) {}

BatchChange::~BatchChange() {
    delete pool_;  // waits for runs still under way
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
    signedChanged_ = 0;
    freeSlots_.clear();
    for (int slot = 0; slot < jobs_; ++slot) {
        freeSlots_.insert(slot);
    }
    for (int i = 1; i <= n && !hooks_.stopRequested(); ++i) {
        waitWhile([&] { return freeSlots_.empty(); });
        if (hooks_.stopRequested()) {
            break;  // asked while waiting for a slot
        }
        const int slot = *freeSlots_.begin();
        std::unique_ptr<Job> job = prepare(i, n, slot);
        if (!job) {
            continue;
        }
        if (jobs_ == 1) {
            // On this thread, so the toolkit is this program's direct child as it always was.
            step(246, [&] { runToolkit(*job); });
            finish(*job);
        } else {
            start(std::move(job));
        }
    }
    waitWhile([&] { return inFlight_ > 0; });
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
    QList<InfoField> fields;
    for (int k = 0; k < FieldChoices::kFieldCount; ++k) {
        step(valueStep(k, chosen), [&] {
            if (auto field = chosen.infoField(k, baseName)) {
                fields.append(*field);
            }
        });
    }

    QString why;
    if (!step(
            206, [&] { job->infoPath = infoFilePath(slot); }, &why)) {
        notChanged(*job, why);
        return nullptr;
    }
    // Without this file's info text the toolkit would apply the previous file's.
    QSaveFile info(job->infoPath);
    const bool written = step(
                             208,
                             [&] {
                                 if (!info.open(QIODevice::WriteOnly)) {
                                     throw HandlerFailure(info.errorString());
                                 }
                             },
                             &why) &&
                         step(
                             210,
                             [&] {
                                 const QByteArray text = InfoText(fields);
                                 if (info.write(text) != text.size() || !info.flush()) {
                                     throw HandlerFailure(info.errorString());
                                 }
                             },
                             &why) &&
                         step(
                             212,
                             [&] {
                                 if (!info.commit()) {
                                     throw HandlerFailure(info.errorString());
                                 }
                             },
                             &why);
    if (!written) {
        notChanged(*job, QStringLiteral("the info file could not be written: ") + why);
        return nullptr;
    }

    QString password;
    if (test(220, [&] { return hooks_.passwordWanted(); })) {
        step(222, [&] { password = hooks_.password(path); });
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

    // Reserved before the command names it: the toolkit never writes over a file of the
    // user's. A side file that cannot be had is the file's failure, not the program's.
    try {
        job->side = std::make_unique<SideFile>(path);
    } catch (const HandlerFailure& failure) {
        notChanged(*job, failure.description());
        return nullptr;
    } catch (...) {
        const auto [reported, named] = describe(std::current_exception(), 244);
        hooks_.fault(244, reported);
        notChanged(*job, named);
        return nullptr;
    }
    if (!step(
            224,
            [&] {
                // The toolkit reads the file the side file's reservation opened, never the
                // name again: a link repointed meanwhile changes nothing.
                job->call = UpdateCommand(programFolder_, job->side->toolkitInput(), job->infoPath,
                                          job->side->name(), password, chosen.removeOtherMetadata);
            },
            &why)) {
        notChanged(*job, why);
        return nullptr;
    }
    return job;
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
    Job* run = job.release();
    pool_->start([this, run] {
        try {
            runToolkit(*run);
        } catch (...) {
            run->runFailure = describe(std::current_exception(), 246).first;
        }
        {
            const std::lock_guard<std::mutex> lock(finishedLock_);
            finished_.emplace_back(run);
        }
        // Wakes the calling thread's wait.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [] {}, Qt::QueuedConnection);
    });
}

void BatchChange::collectFinished() {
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
            hooks_.fault(246, *job->runFailure);
        }
        finish(*job);
        freeSlots_.insert(job->slot);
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

void BatchChange::runToolkit(Job& job) {
    job.exitCode = RunAndWait(job.call.commandLine, kStyleHidden, job.call.input, &job.errors,
                              job.side->descriptor(), job.side->folder());
    // Its messages name the file as the person listed it.
    job.errors.replace(job.side->toolkitInput().toLatin1(), NameToBytes(NameShown(job.path)));
}

void BatchChange::finish(Job& job) {
    if (job.exitCode != 0) {
        // What a failed or killed run left is no whole document; the side file goes with it.
        notChanged(job, ToolkitFailure(job.exitCode, job.errors));
        return;
    }
    if (!test(248, [&] {
            struct stat side {};
            return ::stat(NameToBytes(job.side->path()).constData(), &side) == 0 &&
                   side.st_size > 0;
        })) {
        notChanged(job, QStringLiteral("the toolkit wrote no document"));
        return;
    }
    try {
        job.side->replaceTarget();
    } catch (const HandlerFailure& failure) {
        notChanged(job, failure.description());
        return;
    }
    job.side.reset();
    signedChanged_ += ToolkitNotedSigned(job.errors) ? 1 : 0;
    hooks_.ended(job.index, job.path, {});
}

void BatchChange::notChanged(const Job& job, const QString& reason) {
    notChanged_.insert(job.index, {job.path, reason});
    hooks_.ended(job.index, job.path, reason);
}
