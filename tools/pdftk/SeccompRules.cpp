// SPDX-License-Identifier: GPL-3.0-or-later
#include "SeccompRules.h"

#include <fcntl.h>
#include <sched.h>
#include <seccomp.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <utility>

namespace {

// The calls the toolkit makes once its files are open, found by running the test suite
// confined (strace -f): reading, mapping, writing and syncing open files, threads (the append
// path reads its input in a second one) and their futexes, the heap (brk, mremap), time,
// getrandom (AES IVs); and the calls glibc makes on rarer paths (sysinfo from qsort, pread
// and fstat from stdio, nanosleep, writev from abort's message; readlink and getppid for the
// tests' shim).
constexpr const char* kAllowed[] = {"read",
                                    "pread64",
                                    "readv",
                                    "write",
                                    "pwrite64",
                                    "writev",
                                    "lseek",
                                    "close",
                                    "fstat",
                                    "newfstatat",
                                    "statx",
                                    "readlink",
                                    "readlinkat",
                                    "fcntl",
                                    "ftruncate",
                                    "fallocate",
                                    "fsync",
                                    "fdatasync",
                                    "copy_file_range",
                                    "munmap",
                                    "mremap",
                                    "madvise",
                                    "brk",
                                    "futex",
                                    "set_robust_list",
                                    "rseq",
                                    "sched_yield",
                                    "getpid",
                                    "getppid",
                                    "gettid",
                                    "clock_gettime",
                                    "gettimeofday",
                                    "clock_nanosleep",
                                    "nanosleep",
                                    "getrandom",
                                    "sysinfo",
                                    "rt_sigaction",
                                    "rt_sigprocmask",
                                    "rt_sigreturn",
                                    "restart_syscall",
                                    "exit",
                                    "exit_group"};

}  // namespace

std::vector<sock_filter> seccompFilter() {
    // A call outside the list kills the process: either an attack or a path the list missed,
    // and both must stop at once rather than run on with an error the code never expected.
    // The parent sees the death, keeps the document and names it.
    using Context = std::unique_ptr<void, void (*)(void*)>;
    Context ctx(seccomp_init(SCMP_ACT_KILL_PROCESS), [](void* c) { seccomp_release(c); });
    if (!ctx) {
        return {};
    }
    // Sorted into a binary tree rather than a list: at each attach the kernel runs the filter
    // once per system call number to learn which always pass, which on a list of this length
    // cost half of the attach (about 55 of 110 us per file).
    bool ok = seccomp_attr_set(ctx.get(), SCMP_FLTATR_CTL_OPTIMIZE, 2) == 0;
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
