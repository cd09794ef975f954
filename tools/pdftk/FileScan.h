// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "XrefChain.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

// What a forward read of the bytes finds, whatever the cross-reference data claims: every
// "N G obj" header and every start of cross-reference data ("xref", "trailer", "startxref",
// "%%EOF"). An object owns the bytes from its header to the next of these, never more: a
// /Length or /Prev that lies cannot make a range run over another object.
class FileScan {
public:
    struct Header {
        long long offset = 0;
        int object = 0;
        int generation = 0;
    };

    // Where `chain` says objects and sections lie counts as starts too.
    explicit FileScan(const XrefChain& chain);

    const std::vector<Header>& headers() const { return headers_; }
    // Where each "trailer" keyword lies.
    const std::vector<long long>& trailers() const { return trailers_; }
    // The first header or start of cross-reference data after `offset`, or the file's end.
    long long next(long long offset) const;
    // The headers whose bytes, up to next(), hold `word`: /XRef and /XML found in the scan
    // already, any other word in a pass over the file.
    std::vector<Header> holding(const char* word) const;

    // Every "N G R" in `data`, as (N, G).
    static void references(const char* data, long long size, std::set<std::pair<int, int>>& into);

private:
    const char* data_;
    long long size_;
    std::vector<Header> headers_;
    std::vector<long long> trailers_;
    std::vector<long long> starts_;  // sorted
    std::vector<long long> names_;   // where "/XRef" or "/XML" begins
};
