// SPDX-License-Identifier: GPL-3.0-or-later
// Prints the toolkit's seccomp filter as C++ initialisers, for Confinement.cpp to include:
// libseccomp takes over a millisecond to build it, which each start would pay.
#include "SeccompRules.h"

#include <cstdio>

int main() {
    const std::vector<sock_filter> filter = seccompFilter();
    if (filter.empty()) {
        std::fputs("seccomp_filter_gen: libseccomp could not build the filter\n", stderr);
        return 1;
    }
    for (const sock_filter& op : filter) {
        std::printf("{0x%04x, %u, %u, 0x%08x},\n", unsigned(op.code), unsigned(op.jt),
                    unsigned(op.jf), unsigned(op.k));
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
