// SPDX-License-Identifier: GPL-3.0-or-later
#include "Confinement.h"

#include "LocaleText.h"
#include "SeccompRules.h"
#include "ToolkitError.h"

#include <fcntl.h>
#include <iconv.h>
#include <langinfo.h>
#include <linux/landlock.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <iterator>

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

int landlockAbi() {
    const long abi =
        ::syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION);
    return abi > 0 ? int(abi) : 0;
}

// What glibc loads on first use, from files the confined process can no longer open: the
// time zone (/etc/localtime), the locale's character set and iconv's gconv module for it
// (LocaleText converts to it; the descriptor stays open so the module is never unloaded).
// The test suite run confined under strace -f found nothing else opened after confinement
// but the input, the info file and the temporary output.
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

// Built from SeccompRules by libseccomp at build time: nothing to build at each start.
constexpr sock_filter kFilter[] = {
#include "SeccompFilter.inc"
};

Confinement::Confinement()
    : landlockAbi_(landlockAbi()), filter_(std::begin(kFilter), std::end(kFilter)) {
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
            if (fd >= 0 && ::syscall(SYS_landlock_add_rule, ruleset, LANDLOCK_RULE_PATH_BENEATH,
                                     &rule, 0) != 0) {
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
