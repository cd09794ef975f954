// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileScan.h"

#include <algorithm>
#include <cstring>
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

// Calls `found` with the offset of each occurrence of `word` in the bytes, front to back.
template <typename Found>
void eachHit(const char* data, long long size, const char* word, Found found) {
    const size_t n = std::strlen(word);
    for (const char* at = data; at < data + size;) {
        const char* hit = static_cast<const char*>(::memmem(at, size_t(data + size - at), word, n));
        if (!hit) {
            return;
        }
        at = hit + n;
        found(hit - data);
    }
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
    // "obj" ends a header when digits, a blank, digits and a blank come before it.
    eachHit(data_, size_, "obj", [&](long long hit) {
        const long long end = hit + 3;
        if (end < size_ && !isSpace(data_[end]) && !isDelimiter(data_[end])) {
            return;
        }
        long long fields[2];
        const long long start = numbersBefore(data_, hit - 1, fields);
        if (start >= 0) {
            headers_.push_back({start, int(fields[0]), int(fields[1])});
            starts_.push_back(start);
        }
    });
    findKeyword("xref", true);
    findKeyword("startxref", false);
    findKeyword("trailer", true, &trailers_);
    findKeyword("%%EOF", false);
    std::sort(starts_.begin(), starts_.end());
}

void FileScan::findKeyword(const char* word, bool atBlank, std::vector<long long>* into) {
    eachHit(data_, size_, word, [&](long long hit) {
        if (atBlank && hit > 0 && !isSpace(data_[hit - 1])) {
            return;
        }
        starts_.push_back(hit);
        if (into) {
            into->push_back(hit);
        }
    });
}

long long FileScan::next(long long offset) const {
    const auto it = std::upper_bound(starts_.begin(), starts_.end(), offset);
    return it == starts_.end() ? size_ : *it;
}

std::vector<FileScan::Header> FileScan::holding(const char* word) const {
    std::vector<Header> found;
    const long long n = static_cast<long long>(std::strlen(word));
    eachHit(data_, size_, word, [&](long long p) {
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
    });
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
