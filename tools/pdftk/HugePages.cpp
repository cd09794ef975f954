// SPDX-License-Identifier: GPL-3.0-or-later
#include "HugePages.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>

void preferHugePages(std::size_t bytes) {
    constexpr std::uintptr_t kHuge = 2 << 20;
    // Below the mmap threshold set in main(), the block comes from the heap itself, and once
    // freed stays there (above the trim threshold) for the allocations to come.
    void* block = std::malloc(bytes);
    if (!block) {
        return;
    }
    const auto at = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t begin = (at + kHuge - 1) & ~(kHuge - 1);
    const std::uintptr_t end = (at + bytes) & ~(kHuge - 1);
    if (end > begin) {
        ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
    }
    std::free(block);
}
