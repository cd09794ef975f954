// SPDX-License-Identifier: GPL-3.0-or-later
// pdftk: the companion PDF toolkit. Speaks the pdftk command-line dialect for reading and
// updating document information, on libqpdf.

#include "AppendUpdate.h"
#include "CallServer.h"
#include "CommandLine.h"
#include "Confinement.h"
#include "HiddenMetadata.h"
#include "InfoDump.h"
#include "InfoFile.h"
#include "InfoUpdate.h"
#include "LocaleText.h"
#include "MetadataRemoval.h"
#include "ObjectReader.h"
#include "PdfInput.h"
#include "SafeOutput.h"
#include "ToolkitError.h"
#include "XmpUpdate.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFLogger.hh>

#include <fcntl.h>
#include <malloc.h>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace {

constexpr long long kKeptAfterEnd = 4096;

// Closes (and so syncs) an output on a thread of its own with a small stack: the append path's
// address space is bounded by the file's size, and a default 8 MB stack counted against it
// pushed large files onto the full rewrite. Without a thread, it closes at once.
class SyncBeside {
public:
    SyncBeside(SafeOutput& out, bool beside) : out_(out) {
        pthread_attr_t attr;
        started_ = beside && ::pthread_attr_init(&attr) == 0 &&
                   ::pthread_attr_setstacksize(&attr, 256 << 10) == 0 &&
                   ::pthread_create(&thread_, &attr, &SyncBeside::run, this) == 0;
        if (beside) {
            ::pthread_attr_destroy(&attr);
        }
        if (!started_) {
            out_.close();
        }
    }
    SyncBeside(const SyncBeside&) = delete;
    SyncBeside& operator=(const SyncBeside&) = delete;
    ~SyncBeside() { join(); }

    // Rethrows the close's failure.
    void wait() {
        join();
        if (error_) {
            std::rethrow_exception(std::exchange(error_, nullptr));
        }
    }

private:
    static void* run(void* self) {
        auto* sync = static_cast<SyncBeside*>(self);
        try {
            sync->out_.close();
        } catch (...) {
            sync->error_ = std::current_exception();
        }
        return nullptr;
    }
    void join() {
        if (started_) {
            ::pthread_join(thread_, nullptr);
            started_ = false;
        }
    }

    SafeOutput& out_;
    pthread_t thread_{};
    bool started_ = false;
    std::exception_ptr error_;
};

std::string promptedPassword() {
    // One line from standard input; no input at all means an empty password.
    std::string line;
    std::getline(std::cin, line);
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    return line;
}

mode_t newFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Bytes after the last "%%EOF": the full rewrite writes none of them back.
long long bytesAfterEnd(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat st;
    long long after = 0;
    if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
        void* map = ::mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (map != MAP_FAILED) {
            const std::string_view bytes(static_cast<const char*>(map), size_t(st.st_size));
            const size_t eof = bytes.rfind("%%EOF");
            after =
                eof == std::string_view::npos ? 0 : static_cast<long long>(bytes.size() - eof - 5);
            ::munmap(map, size_t(st.st_size));
        }
    }
    if (fd >= 0) {
        ::close(fd);
    }
    return after;
}

bool exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// Into `out` when given, else to standard output.
void dump(const CommandLine& cl, const std::string& password, SafeOutput* out) {
    // Never freed, as in update().
    QPDF& pdf = *PdfInput::open(cl.input, password, cl.input, true).release();
    int pages = 0;
    std::vector<std::string> findings;
    if (cl.showHidden) {
        // The findings read the page tree object by object: counting pages with it spares
        // libqpdf's walk, which parses every object stream the pages lie in. Never freed, as
        // the document.
        ObjectReader& objects = *new ObjectReader(pdf);
        const auto& plain = objects.pages();
        pages = plain ? int(plain->size()) : PdfInput::pageCount(pdf, cl.input);
        findings = HiddenMetadata::findings(pdf, objects, cl.input, password);
    } else {
        pages = PdfInput::pageCount(pdf, cl.input);
    }
    std::vector<InfoFile::Field> xmp;
    if (cl.showXmp) {
        QPDFObjectHandle metadata = pdf.getRoot().getKey("/Metadata");
        const std::optional<std::string> packet =
            metadata.isStream() ? XmpUpdate::packetOf(metadata) : std::nullopt;
        xmp = packet ? XmpUpdate::fieldValues(*packet).value_or(xmp) : xmp;
    }
    const std::string text = InfoDump::text(pdf, pages, LocaleText(), findings, xmp);
    if (!out) {
        if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() ||
            std::fflush(stdout) != 0) {
            throw ToolkitError(std::string("cannot write to standard output: ") +
                               std::strerror(errno));
        }
        return;
    }
    std::fwrite(text.data(), 1, text.size(), out->file());  // close() reports any failure
    out->close();
}

// Writes the changed document into `out`, checked; the caller commits it.
void update(const CommandLine& cl, const std::string& password, SafeOutput& out) {
    const std::vector<InfoFile::Field> fields = InfoFile::read(cl.infoPath);
    // Told on success, for the program's closing box.
    const bool isSigned = HiddenMetadata::isSignedFile(cl.input, password);
    auto noteSigned = [&] {
        if (isSigned) {
            std::fputs("pdftk: note: signed: changing it breaks the signature\n", stderr);
        }
    };

    // Removal takes the full rewrite, which writes only what is still referenced: nothing
    // removed survives in an earlier revision or a dead object.
    const bool removing = cl.dropXmp || cl.dropOtherMetadata;
    if (!removing && !AppendUpdate::disabled()) {
        try {
            // Never freed either: its tables go with the process.
            AppendUpdate& append = *new AppendUpdate(cl.input, password);
            struct Settled {
                AppendUpdate& update;
                ~Settled() { update.settle(); }
            } settled{append};
            append.write(out, fields, cl.output);
            // The check reads the written bytes while they go to disk: the parent's commit
            // waits for both, and a failed sync still fails the run.
            SyncBeside synced(out, !append.smallInput());
            const bool sound = append.verified(out.tempPath(), fields, cl.output);
            synced.wait();
            if (sound) {
                noteSigned();
                return;
            }
        } catch (const XrefChain::Unsure&) {
            // Not a file the append path is sure of: the full rewrite handles it.
        }
        out.restart();
    }

    // A line end or a few bytes of padding after %%EOF are common and nothing to keep; more is
    // data someone put there (a signature, an archive's index), which only the append path keeps.
    if (bytesAfterEnd(cl.input) > kKeptAfterEnd) {
        throw ToolkitError("data after the end of the PDF would be lost");
    }

    // Never freed: tearing down tens of thousands of objects costs more than the rest of a run
    // on a big file, and the process ends right after.
    QPDF& pdf = *PdfInput::open(cl.input, password, cl.input, true).release();
    PdfInput::pageCount(pdf, cl.input);
    const bool encrypted = pdf.isEncrypted();
    const long long claimedPages = PdfInput::claimedPageCount(pdf);
    if (cl.dropOtherMetadata) {
        MetadataRemoval::beforeFields(pdf);
    }
    InfoUpdate::apply(pdf, fields);
    std::vector<std::string> notCleaned;
    MetadataRemoval::apply(pdf, cl.dropXmp, cl.dropOtherMetadata, 0, notCleaned);
    try {
        InfoUpdate::write(pdf, out);
    } catch (const ToolkitError&) {
        throw;
    } catch (const std::exception& e) {
        // A write error is best told by the stream itself.
        out.close();
        throw ToolkitError("cannot write " + cl.output + ": " + e.what());
    }
    out.close();
    InfoUpdate::verify(out.tempPath(), password, fields, claimedPages, encrypted, cl.output);
    noteSigned();
    for (const std::string& what : notCleaned) {
        std::fprintf(stderr, "pdftk: note: not cleaned: %s\n", what.c_str());
    }
}

void printError(const std::string& what) {
    std::string message = what;
    for (char& c : message) {
        if (c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    std::fprintf(stderr, "pdftk: error: %s\n", message.c_str());
}

int statusOf(const std::function<void()>& work) {
    try {
        work();
        return 0;
    } catch (const std::exception& e) {
        printError(e.what());
    }
    return 1;
}

#ifdef PDFTK_PROBE
// The test build's hook: what a flaw in a parser would try first, each reported on standard
// error as refused or allowed.
void probe(const char* beside) {
    auto report = [](const char* what, bool refused) {
        std::fprintf(stderr, "probe: %s: %s (%s)\n", what, refused ? "refused" : "allowed",
                     std::strerror(errno));
    };
    errno = 0;
    int fd = ::open(beside, O_RDONLY | O_CLOEXEC);
    report("open beside the input", fd < 0);
    fd = ::open("/etc/passwd", O_RDONLY | O_CLOEXEC);
    report("open /etc/passwd", fd < 0);
    fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    report("socket", fd < 0);
    // The program's end of a served toolkit's socket would let it answer for the toolkit.
    bool socketHeld = false;
    for (int k = 0; k < 1024; ++k) {
        struct stat st;
        socketHeld = socketHeld || (::fstat(k, &st) == 0 && S_ISSOCK(st.st_mode));
    }
    errno = 0;
    report("a socket held", !socketHeld);
    const char* const argv[] = {"true", nullptr};
    ::execv("/bin/true", const_cast<char* const*>(argv));
    report("exec", true);
    // A call outside the list, as a flaw's code would make: the worker dies.
    if (std::getenv("QUILLSET_PDFTK_PROBE_REFUSED")) {
        ::syscall(SYS_unlink, beside);
    }
}
#endif

// The work on the document, in a child that confines itself first; only its exit status
// comes back, and with it this process (which never parses) commits or cleans up. `served`
// when this process is a served toolkit.
int confined(const Confinement& confinement, const std::vector<int>& readable,
             const std::string& input, const std::function<void()>& work,
             const CallServer::Served* served) {
    bool confining = true;
#ifdef PDFTK_PROBE
    // The bench compares this with the confined run; never a switch of the shipped toolkit.
    // Served, the worker is forked all the same: it is there for a crash's sake too.
    if (const char* off = std::getenv("QUILLSET_PDFTK_UNCONFINED"); off && *off == '1') {
        if (!served) {
            return statusOf(work);
        }
        confining = false;
    }
#endif
    std::fflush(nullptr);
    const pid_t worker = SafeOutput::forkWorker();
    if (worker == 0) {
        if (served) {
            // Above all the program's socket: the worker has nothing to tell it.
            for (int fd : served->ownFiles) {
                ::close(fd);
            }
        }
        const int status = statusOf([&] {
            if (confining) {
                confinement.apply(readable);
            }
#ifdef PDFTK_PROBE
            if (const char* beside = std::getenv("QUILLSET_PDFTK_PROBE")) {
                probe(beside);
            }
#endif
            work();
        });
        std::fflush(nullptr);
        ::_exit(status);
    }
    if (served) {
        served->workerStarted(worker);
    }
    int status = 0;
    while (::waitpid(worker, &status, 0) < 0 && errno == EINTR) {
    }
    SafeOutput::workerEnded();
    if (WIFEXITED(status)) {
        return WEXITSTATUS(status);
    }
    // A document that crashes libqpdf (or makes a call the confinement does not allow).
    const int sig = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    printError("cannot read " + input + ": its reading ended by signal " + std::to_string(sig) +
               " (" + strsignal(sig) + (sig == SIGSYS ? ", a call the confinement refuses" : "") +
               "); nothing was written");
    return 1;
}

// Opened for Landlock's rules; the child reads through names, which lead to these files only.
// Closed with the call: a served toolkit makes many.
struct RuleFiles {
    std::vector<int> fds;
    RuleFiles() = default;
    RuleFiles(const RuleFiles&) = delete;
    RuleFiles& operator=(const RuleFiles&) = delete;
    ~RuleFiles() {
        for (int fd : fds) {
            if (fd >= 0) {
                ::close(fd);
            }
        }
    }
    void open(const std::string& path) { fds.push_back(::open(path.c_str(), O_PATH | O_CLOEXEC)); }
};

// One call, as its command line asks; run by main() or by a served toolkit.
int oneCall(const std::vector<std::string>& args, const CallServer::Served* served) {
    if (args.empty() || args[0] == "--help" || args[0] == "-h") {
        std::fputs(CommandLine::usage(), args.empty() ? stderr : stdout);
        return args.empty() ? 1 : 0;
    }
    if (args[0] == "--version") {
        std::printf("pdftk (Quillset's toolkit) %s\n%s\n", QUILLSET_VERSION,
                    Confinement().describe().c_str());
        return 0;
    }
    try {
        const CommandLine cl = CommandLine::parse(args);
        SafeOutput::installSignalHandlers(cl.output);
        const std::string password = cl.passwordFromPrompt ? promptedPassword() : cl.password;
        const Confinement confinement;
        // Everything the child writes into is made here, and renamed or removed here.
        std::unique_ptr<SafeOutput> out;
        RuleFiles rules;
        rules.open(cl.input);
        if (cl.operation == CommandLine::Operation::Update) {
            if (cl.ask == CommandLine::Ask::DoAsk && exists(cl.output)) {
                throw ToolkitError("not replacing " + cl.output +
                                   ": it exists, and do_ask was given");
            }
            if (served && served->output >= 0) {
                out = std::make_unique<SafeOutput>(served->output, cl.output);
            } else {
                struct stat st;
                const mode_t mode =
                    ::stat(cl.input.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644;
                out = std::make_unique<SafeOutput>(cl.output, mode);
                out->takeIdentityFrom(cl.input);
            }
            rules.open(cl.infoPath);
        } else if (cl.output != "-") {
            out = std::make_unique<SafeOutput>(cl.output, newFileMode());
        }
        std::vector<int> readable = rules.fds;
        if (out) {
            readable.push_back(out->fd());  // read back for the check
        }
        const int status = confined(
            confinement, readable, cl.input,
            [&] {
                if (cl.operation == CommandLine::Operation::Dump) {
                    dump(cl, password, out.get());
                } else {
                    update(cl, password, *out);
                }
            },
            served);
        if (status == 0 && out) {
            out->commit();
        }
        return status;
    } catch (const std::exception& e) {
        printError(e.what());
    }
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    // libqpdf buffers each stream whole while writing; reusing heap memory for those buffers
    // instead of fresh mappings per stream saves a third of the time on image-heavy files.
    ::mallopt(M_MMAP_THRESHOLD, 64 << 20);
    ::mallopt(M_TRIM_THRESHOLD, 256 << 20);
    ::mallopt(M_TOP_PAD, 16 << 20);
    // The append path reads its input in a second thread, in an arena of its own: sharing one
    // heap, the two threads spend their time waiting for its lock.
    ::mallopt(M_ARENA_MAX, 2);
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 2 && args[0] == "--serve") {
        // Set up once here rather than in every worker: libqpdf's logger, an empty document's
        // defaults, Exempi's tables. Nothing is read.
        QPDFLogger::defaultLogger();
        { const QPDF warm; }
        XmpUpdate::initialise();
        return CallServer::serve(args[1], &oneCall);
    }
    const int status = oneCall(args, nullptr);
    // Exit handlers and the libraries' destructors would only write to pages the worker's
    // fork made copy-on-write.
    std::fflush(nullptr);
    ::_exit(status);
}
