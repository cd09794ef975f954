// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <linux/filter.h>

#include <cstdint>
#include <vector>

// Stands for the confined process's own pid in the filter; above any pid the kernel gives (at
// most 2^22), so never a real one. Each confined process writes its pid over it.
constexpr std::uint32_t kOwnPid = 0x5e1f5e1f;

// The toolkit's seccomp filter, as libseccomp builds it for this machine's architecture;
// empty when anything fails. Run at build time (seccomp_filter_gen), not by the toolkit.
std::vector<sock_filter> seccompFilter();
