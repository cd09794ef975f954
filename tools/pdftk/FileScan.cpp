// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileScan.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isDelimiter(char c) {
    return std::strchr("()<>[]{}/%", c) != nullptr && c != '\0';
}

// Reads "N G" ending just before `p` (blanks after it allowed); returns where N begins, or -1.
long long numbersBefore(const char* data, long long p, long long fields[2]) {
    for (int f = 1; f >= 0; --f) {
        const long long blankEnd = p;
        while (p >= 0 && isSpace(data[p])) {
            --p;
        }
        const long long digitsEnd = p;
        while (p >= 0 && isDigit(data[p]) && digitsEnd - p < 10) {
            --p;
        }
        if (blankEnd == digitsEnd || digitsEnd == p) {
            return -1;
        }
        fields[f] = 0;
        for (long long d = p + 1; d <= digitsEnd; ++d) {
            fields[f] = fields[f] * 10 + (data[d] - '0');
        }
    }
    const bool starts = p < 0 || isSpace(data[p]) || isDelimiter(data[p]);
    return starts && fields[0] <= 0x7fffffff && fields[1] <= 0xffff ? p + 1 : -1;
}

// Calls `found` with the offset of each occurrence of `word` in the bytes, front to back
// (string_view's search runs at memchr's speed; memmem compares byte by byte).
template <typename Found>
void eachHit(const char* data, long long size, const char* word, Found found) {
    const std::string_view bytes(data, size_t(size));
    const size_t n = std::strlen(word);
    for (size_t at = bytes.find(word); at != std::string_view::npos;
         at = bytes.find(word, at + n)) {
        found(static_cast<long long>(at));
    }
}

// The two bytes each word of the scan begins with: "obj", "xref" (also ending "startxref"),
// "trailer", "%%EOF", "/X" (names such as /XRef and /XML).
constexpr char kPairs[][2] = {{'o', 'b'}, {'x', 'r'}, {'t', 'r'}, {'%', '%'}, {'/', 'X'}};

// Calls `found` with each offset where one of kPairs begins, front to back: sixteen bytes at a
// time compared at once (GCC and Clang vectors, whatever the processor), since in compressed
// data such a pair is rare.
template <typename Found>
void eachPair(const char* data, long long size, Found found) {
    typedef unsigned char Block __attribute__((vector_size(16)));
    typedef long long Halves __attribute__((vector_size(16)));
    constexpr long long kBlock = 16;
    long long at = 0;
    for (; at + kBlock + 1 <= size; at += kBlock) {
        Block first, second;
        std::memcpy(&first, data + at, kBlock);
        std::memcpy(&second, data + at + 1, kBlock);
        auto any = (first == 'o') & (second == 'b');
        any |= ((first == 'x') | (first == 't')) & (second == 'r');
        any |= (first == '%') & (second == '%');
        any |= (first == '/') & (second == 'X');
        const Halves halves = reinterpret_cast<Halves>(any);
        if ((halves[0] | halves[1]) == 0) {
            continue;
        }
        for (long long p = at; p < at + kBlock; ++p) {
            if (any[p - at]) {
                found(p);
            }
        }
    }
    for (long long p = at; p + 1 < size; ++p) {
        for (const auto& pair : kPairs) {
            if (data[p] == pair[0] && data[p + 1] == pair[1]) {
                found(p);
            }
        }
    }
}

bool wordAt(const char* data, long long size, long long at, const char* word) {
    const long long n = static_cast<long long>(std::strlen(word));
    return at >= 0 && at + n <= size && std::memcmp(data + at, word, size_t(n)) == 0;
}

}  // namespace

FileScan::FileScan(const XrefChain& chain) : data_(chain.data()), size_(chain.size()) {
    for (const XrefChain::Section& section : chain.sections()) {
        starts_.push_back(section.offset);
        if (section.trailerAt >= 0) {
            starts_.push_back(section.trailerAt);
        }
        for (const XrefChain::Entry& e : section.entries) {
            if (e.type == 1) {
                starts_.push_back(e.field1);
            }
        }
    }
    // One pass finds every word; none can overlap another of its own kind.
    eachPair(data_, size_, [&](long long at) {
        const char* p = data_ + at;
        if (p[0] == 'o') {
            // "obj" ends a header when digits, a blank, digits and a blank come before it.
            if (!wordAt(data_, size_, at, "obj")) {
                return;
            }
            const long long end = at + 3;
            if (end < size_ && !isSpace(data_[end]) && !isDelimiter(data_[end])) {
                return;
            }
            long long fields[2];
            const long long start = numbersBefore(data_, at - 1, fields);
            if (start >= 0) {
                headers_.push_back({start, int(fields[0]), int(fields[1])});
                starts_.push_back(start);
            }
        } else if (p[0] == 'x') {
            if (wordAt(data_, size_, at, "xref")) {
                if (wordAt(data_, size_, at - 5, "start")) {
                    starts_.push_back(at - 5);
                } else if (at == 0 || isSpace(data_[at - 1])) {
                    starts_.push_back(at);
                }
            }
        } else if (p[0] == 't') {
            if (wordAt(data_, size_, at, "trailer") && (at == 0 || isSpace(data_[at - 1]))) {
                starts_.push_back(at);
                trailers_.push_back(at);
            }
        } else if (p[0] == '%') {
            if (wordAt(data_, size_, at, "%%EOF")) {
                starts_.push_back(at);
            }
        } else {
            // Only the names asked for: a file of nothing but "/X" must not take eight bytes
            // of memory for every two of its own.
            if (wordAt(data_, size_, at, "/XRef") || wordAt(data_, size_, at, "/XML")) {
                names_.push_back(at);
            }
        }
    });
    std::sort(starts_.begin(), starts_.end());
}

long long FileScan::next(long long offset) const {
    const auto it = std::upper_bound(starts_.begin(), starts_.end(), offset);
    return it == starts_.end() ? size_ : *it;
}

std::vector<FileScan::Header> FileScan::holding(const char* word) const {
    std::vector<Header> found;
    const long long n = static_cast<long long>(std::strlen(word));
    auto hit = [&](long long p) {
        // Headers lie in the order found, and no start lies inside an object's bytes.
        auto h =
            std::upper_bound(headers_.begin(), headers_.end(), p,
                             [](long long offset, const Header& x) { return offset < x.offset; });
        if (h == headers_.begin()) {
            return;
        }
        --h;
        if (p + n <= next(h->offset) && (found.empty() || found.back().offset != h->offset)) {
            found.push_back(*h);
        }
    };
    if (std::strcmp(word, "/XRef") != 0 && std::strcmp(word, "/XML") != 0) {
        eachHit(data_, size_, word, hit);
        return found;
    }
    for (long long p : names_) {
        if (wordAt(data_, size_, p, word)) {
            hit(p);
        }
    }
    return found;
}

void FileScan::references(const char* data, long long size, std::set<std::pair<int, int>>& into) {
    for (const char* at = data; at < data + size;) {
        const char* hit = static_cast<const char*>(std::memchr(at, 'R', size_t(data + size - at)));
        if (!hit) {
            return;
        }
        at = hit + 1;
        const long long end = hit - data + 1;
        if (end < size && !isSpace(data[end]) && !isDelimiter(data[end])) {
            continue;
        }
        long long fields[2];
        if (numbersBefore(data, hit - data - 1, fields) >= 0) {
            into.emplace(int(fields[0]), int(fields[1]));
        }
    }
}
