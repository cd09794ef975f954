// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FileScan.h"
#include "XrefChain.h"

#include <map>
#include <set>
#include <utility>
#include <vector>

// Which bytes of the input the append-only update may turn to spaces. A range is granted only
// inside an object that the output no longer uses, within the bytes the forward scan gives that
// object, and only when the live object before it ends, by its own syntax, before it starts:
// never a byte of a live object, of stream data a live object uses, or of cross-reference data.
// Reusable by anything that blanks dead data on the append path.
class BlankPlan {
public:
    using Range = std::pair<long long, long long>;  // [begin, end)

    BlankPlan(const XrefChain& chain, const FileScan& scan);

    // The output replaces the object at `offset`: from then on it is dead.
    void replace(long long offset);
    // Whether the output still uses an object at `offset`.
    bool live(long long offset) const { return live_.count(offset) != 0; }
    // Asks for `range` inside the dead object whose "N G obj" lies at `object`.
    void add(long long object, Range range);
    // Asks for the data of the dead stream at `object`, from `dataOffset` up to the first
    // "endstream" at or past `dataOffset` + `length` inside the object's own bytes (its end when
    // there is none); `length` is only where to look from.
    void addStreamData(long long object, long long dataOffset, long long length);

    // Every range asked for, sorted and merged; throws XrefChain::Unsure unless each is sure.
    std::vector<Range> ranges() const;

private:
    const XrefChain& chain_;
    const FileScan& scan_;
    std::set<long long> live_;
    std::set<long long> sections_;
    std::vector<std::pair<long long, Range>> asked_;  // the object's offset, the range
    mutable std::map<long long, long long> ends_;     // live object -> where it ends
};
