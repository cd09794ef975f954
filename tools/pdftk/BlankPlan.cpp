// SPDX-License-Identifier: GPL-3.0-or-later
#include "BlankPlan.h"

#include <algorithm>
#include <cstring>
#include <string_view>

using Unsure = XrefChain::Unsure;

BlankPlan::BlankPlan(const XrefChain& chain, const FileScan& scan)
    : chain_(chain), scan_(scan), live_(chain.currentOffsets()) {
    for (const XrefChain::Section& section : chain.sections()) {
        sections_.insert(section.offset);
    }
}

void BlankPlan::replace(long long offset) {
    live_.erase(offset);
}

void BlankPlan::add(long long object, Range range) {
    if (range.second > range.first) {
        asked_.push_back({object, range});
    }
}

void BlankPlan::addStreamData(long long object, long long dataOffset, long long length) {
    const long long end = scan_.next(object);
    if (dataOffset <= object || dataOffset > end) {
        throw Unsure("stream data outside its object");
    }
    const long long from = std::clamp(dataOffset + std::max(length, 0LL), dataOffset, end);
    const std::string_view bytes(chain_.data() + from, size_t(end - from));
    const size_t at = bytes.find("endstream");
    add(object,
        {dataOffset, at == std::string_view::npos ? end : from + static_cast<long long>(at)});
}

std::vector<BlankPlan::Range> BlankPlan::ranges() const {
    std::vector<Range> out;
    for (const auto& [object, range] : asked_) {
        if (live(object) || sections_.count(object) || range.first <= object ||
            range.second > scan_.next(object) || range.second > chain_.startxref()) {
            throw Unsure("a range to blank that is not inside a dead object alone");
        }
        // A live object before this one may hold it in its data (an attachment holding a
        // PDF, a /Prev pointing into it): it must end, by its own syntax, before this begins.
        const auto before = live_.lower_bound(object);
        if (before != live_.begin()) {
            const long long p = *std::prev(before);
            auto end = ends_.find(p);
            if (end == ends_.end()) {
                end = ends_.emplace(p, chain_.objectEnd(p)).first;
            }
            if (end->second > object) {
                throw Unsure("a dead object inside a live one");
            }
        }
        out.push_back(range);
    }
    std::sort(out.begin(), out.end());
    std::vector<Range> merged;
    for (const Range& r : out) {
        if (!merged.empty() && r.first <= merged.back().second) {
            merged.back().second = std::max(merged.back().second, r.second);
        } else {
            merged.push_back(r);
        }
    }
    return merged;
}
