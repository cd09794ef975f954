// SPDX-License-Identifier: GPL-3.0-or-later
#include "Confinement.h"

#include "LocaleText.h"
#include "ToolkitError.h"

#include <fcntl.h>
#include <iconv.h>
#include <langinfo.h>
#include <linux/landlock.h>
#include <linux/seccomp.h>
#include <seccomp.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <memory>
#include <utility>

namespace {

// Newer than Debian 12's headers (which know ABI 2); the kernel reads only the fields the
// size passed covers.
struct RulesetAttr {
    std::uint64_t handledFs = 0;
    std::uint64_t handledNet = 0;  // ABI 4
    std::uint64_t scoped = 0;      // ABI 6
};
constexpr std::uint64_t kFsTruncate = 1ULL << 14;  // ABI 3
constexpr std::uint64_t kFsIoctlDev = 1ULL << 15;  // ABI 5
constexpr std::uint64_t kNetBindTcp = 1ULL << 0;
constexpr std::uint64_t kNetConnectTcp = 1ULL << 1;
constexpr std::uint64_t kScopeAbstractUnix = 1ULL << 0;
constexpr std::uint64_t kScopeSignal = 1ULL << 1;

std::uint64_t handledFs(int abi) {
    std::uint64_t rights = (LANDLOCK_ACCESS_FS_MAKE_SYM << 1) - 1;  // ABI 1
    if (abi >= 2) {
        rights |= LANDLOCK_ACCESS_FS_REFER;
    }
    if (abi >= 3) {
        rights |= kFsTruncate;
    }
    if (abi >= 5) {
        rights |= kFsIoctlDev;
    }
    return rights;
}

// Stands for the confined process's own pid in the prepared filter; above any pid the kernel
// gives (at most 2^22), so never a real one. Each child writes its pid over it.
constexpr std::uint32_t kOwnPid = 0x5e1f5e1f;

// The calls the toolkit makes once its files are open, found by running the test suite
// confined (strace -f): reading, mapping, writing and syncing open files, threads (the append
// path reads its input in a second one) and their futexes, the heap (brk, mremap), time,
// getrandom (AES IVs); and the calls glibc makes on rarer paths (sysinfo from qsort, pread
// and fstat from stdio, nanosleep, writev from abort's message; readlink for the tests' shim).
constexpr const char* kAllowed[] = {
    "read", "pread64", "readv", "write", "pwrite64", "writev", "lseek", "close", "fstat",
    "newfstatat", "statx", "readlink", "readlinkat", "fcntl", "ftruncate", "fallocate",
    "fsync", "fdatasync", "copy_file_range", "munmap", "mremap", "madvise", "brk", "futex",
    "set_robust_list", "rseq", "sched_yield", "getpid", "gettid", "clock_gettime",
    "gettimeofday", "clock_nanosleep", "nanosleep", "getrandom", "sysinfo", "rt_sigaction",
    "rt_sigprocmask", "rt_sigreturn", "restart_syscall", "exit", "exit_group"};

// The prepared filter, as libseccomp builds it; null when anything fails.
std::vector<sock_filter> buildFilter() {
    // A call outside the list kills the process: either an attack or a path the list missed,
    // and both must stop at once rather than run on with an error the code never expected.
    // The parent sees the death, keeps the document and names it.
    using Context = std::unique_ptr<void, void (*)(void*)>;
    Context ctx(seccomp_init(SCMP_ACT_KILL_PROCESS), [](void* c) { seccomp_release(c); });
    if (!ctx) {
        return {};
    }
    bool ok = true;
    auto rule = [&](std::uint32_t action, const char* name, unsigned count,
                    const scmp_arg_cmp* args) {
        const int nr = seccomp_syscall_resolve_name(name);
        if (nr != __NR_SCMP_ERROR) {
            ok = ok && seccomp_rule_add_array(ctx.get(), action, nr, count, args) == 0;
        }
    };
    for (const char* name : kAllowed) {
        rule(SCMP_ACT_ALLOW, name, 0, nullptr);
    }
    // Opening for reading only; Landlock says which files. A write or a create is no call the
    // toolkit makes once confined, which holds on a kernel without Landlock too.
    const scmp_arg_cmp readOnly[] = {
        SCMP_A2(SCMP_CMP_MASKED_EQ, O_WRONLY | O_RDWR | O_CREAT | O_TRUNC | O_APPEND, 0)};
    rule(SCMP_ACT_ALLOW, "openat", 1, readOnly);
    // Memory never becomes executable once confined: no code comes in through the document.
    const scmp_arg_cmp noExec[] = {SCMP_A2(SCMP_CMP_MASKED_EQ, PROT_EXEC, 0)};
    rule(SCMP_ACT_ALLOW, "mmap", 1, noExec);
    rule(SCMP_ACT_ALLOW, "mprotect", 1, noExec);
    const scmp_arg_cmp thread[] = {SCMP_A0(SCMP_CMP_MASKED_EQ, CLONE_THREAD, CLONE_THREAD)};
    rule(SCMP_ACT_ALLOW, "clone", 1, thread);
    const scmp_arg_cmp process[] = {SCMP_A0(SCMP_CMP_MASKED_EQ, CLONE_THREAD, 0)};
    rule(SCMP_ACT_ERRNO(EPERM), "clone", 1, process);
    // glibc falls back to clone, whose flags a filter can read.
    rule(SCMP_ACT_ERRNO(ENOSYS), "clone3", 0, nullptr);
    const scmp_arg_cmp self[] = {SCMP_A0(SCMP_CMP_EQ, kOwnPid)};
    rule(SCMP_ACT_ALLOW, "kill", 1, self);
    rule(SCMP_ACT_ALLOW, "tgkill", 1, self);
    // isatty, from stdio; never TIOCSTI, which types into the terminal.
    const scmp_arg_cmp isatty[] = {SCMP_A1(SCMP_CMP_EQ, TCGETS)};
    rule(SCMP_ACT_ALLOW, "ioctl", 1, isatty);
    // Refused with an error, so that a library trying one fails as it would without rights.
    for (const char* name : {"execve", "execveat", "fork", "vfork", "socket", "socketpair",
                             "ptrace", "process_vm_readv", "process_vm_writev"}) {
        rule(SCMP_ACT_ERRNO(EPERM), name, 0, nullptr);
    }
    if (!ok) {
        return {};
    }
    // libseccomp 2.5 exports only to a descriptor: a pipe, which no file-size limit cuts
    // short and which holds the largest program the kernel takes (4,096 instructions).
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0) {
        return {};
    }
    std::vector<sock_filter> program;
    if (seccomp_export_bpf(ctx.get(), pipe[1]) == 0) {
        ::close(pipe[1]);
        std::vector<sock_filter> read(BPF_MAXINSNS + 1);
        const ssize_t n = ::read(pipe[0], read.data(), read.size() * sizeof(sock_filter));
        if (n > 0 && size_t(n) % sizeof(sock_filter) == 0 && size_t(n) < read.size() * 8) {
            read.resize(size_t(n) / sizeof(sock_filter));
            program = std::move(read);
        }
    } else {
        ::close(pipe[1]);
    }
    ::close(pipe[0]);
    return program;
}

int landlockAbi() {
    const long abi = ::syscall(SYS_landlock_create_ruleset, nullptr, 0,
                               LANDLOCK_CREATE_RULESET_VERSION);
    return abi > 0 ? int(abi) : 0;
}

// What glibc loads on first use, from files the confined process can no longer open: the
// time zone (/etc/localtime), the locale's character set and iconv's gconv module for it
// (LocaleText converts to it; the descriptor stays open so the module is never unloaded).
void loadLazyParts() {
    ::tzset();
    const LocaleText locale;
    if (!locale.isUtf8()) {
        static const iconv_t kept = ::iconv_open(nl_langinfo(CODESET), "UTF-8");
        static_cast<void>(kept);
    }
}

void fail(const char* what) {
    throw ToolkitError(std::string("cannot confine the toolkit: ") + what + ": " +
                       std::strerror(errno));
}

}  // namespace

Confinement::Confinement() : landlockAbi_(landlockAbi()), filter_(buildFilter()) {
    loadLazyParts();
    // EINVAL: a kernel built without seccomp filters.
    seccomp_ = ::prctl(PR_GET_SECCOMP) >= 0;
}

void Confinement::apply(const std::vector<int>& readable) const {
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) {
        fail("no_new_privs");
    }
    if (landlockAbi_ > 0) {
        RulesetAttr attr;
        attr.handledFs = handledFs(landlockAbi_);
        size_t size = sizeof attr.handledFs;
        if (landlockAbi_ >= 4) {
            attr.handledNet = kNetBindTcp | kNetConnectTcp;
            size += sizeof attr.handledNet;
        }
        if (landlockAbi_ >= 6) {
            attr.scoped = kScopeAbstractUnix | kScopeSignal;
            size += sizeof attr.scoped;
        }
        const int ruleset = int(::syscall(SYS_landlock_create_ruleset, &attr, size, 0));
        if (ruleset < 0) {
            fail("Landlock");
        }
        for (int fd : readable) {
            landlock_path_beneath_attr rule = {};
            rule.allowed_access = LANDLOCK_ACCESS_FS_READ_FILE;
            rule.parent_fd = fd;
            if (fd >= 0 &&
                ::syscall(SYS_landlock_add_rule, ruleset, LANDLOCK_RULE_PATH_BENEATH, &rule, 0) !=
                    0) {
                fail("Landlock");
            }
        }
        const long restricted = ::syscall(SYS_landlock_restrict_self, ruleset, 0);
        ::close(ruleset);
        if (restricted != 0) {
            fail("Landlock");
        }
    }
    if (seccomp_) {
        if (filter_.empty()) {
            fail("seccomp filter not built");
        }
        std::vector<sock_filter> filter = filter_;
        const auto pid = std::uint32_t(::getpid());
        for (sock_filter& op : filter) {
            if (op.code == (BPF_JMP | BPF_JEQ | BPF_K) && op.k == kOwnPid) {
                op.k = pid;
            }
        }
        sock_fprog program = {static_cast<unsigned short>(filter.size()), filter.data()};
        if (::syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, 0, &program) != 0) {
            fail("seccomp");
        }
    }
}

std::string Confinement::describe() const {
    std::string text = "confinement: ";
    if (landlockAbi_ > 0) {
        text += "Landlock ABI " + std::to_string(landlockAbi_) + " (files";
        text += landlockAbi_ >= 4 ? ", network" : "";
        text += landlockAbi_ >= 6 ? ", signals" : "";
        text += ")";
    } else {
        text += "no Landlock (this kernel has none: files are not confined)";
    }
    text += seccomp_ ? ", seccomp (system calls), no_new_privs"
                     : ", no seccomp (this kernel has none), no_new_privs";
    return text;
}
