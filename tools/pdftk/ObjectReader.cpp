// SPDX-License-Identifier: GPL-3.0-or-later
#include "ObjectReader.h"

#include <qpdf/BufferInputSource.hh>
#include <qpdf/QPDFTokenizer.hh>

#include <algorithm>
#include <charconv>
#include <cstring>

namespace {

// Deeper than any page tree written; libqpdf's walk takes over past it.
constexpr int kMaxTreeDepth = 64;

// The six bytes PDF counts as white space; the name check stops a name at them and the header's
// numbers skip them.
bool isBlank(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}

// A byte after which a name cannot go on: white space or a PDF delimiter. So "/T" is found in "/T
// (x)" or "/T/V" but not in "/Type".
bool endsToken(char c) {
    return isBlank(c) || std::strchr("()<>[]{}/%", c) != nullptr;
}

// Whether `bytes` may hold one of `names` (each beginning with "/") as a name, from one pass
// over the name starts. A "#" could spell any name, so it counts.
bool mayName(std::string_view bytes, std::initializer_list<std::string_view> names) {
    // A "#" escape inside a name can spell any wanted name byte by byte, so any "#" at all makes
    // the answer yes. A yes that was not needed only costs one parse.
    if (bytes.find('#') != std::string_view::npos) {
        return true;
    }
    // Each "/" is a possible name start, and a match must end at the end of the bytes or at a
    // token end. With names {"/T"} over "<</Type/Page>>": at offset 2 "/T" matches but "y"
    // follows, so no; at offset 7 "/Page" does not match; the result is false.
    for (size_t at = bytes.find('/'); at != std::string_view::npos; at = bytes.find('/', at + 1)) {
        for (std::string_view name : names) {
            const size_t after = at + name.size();
            if (bytes.compare(at, name.size(), name) == 0 &&
                (after == bytes.size() || endsToken(bytes[after]))) {
                return true;
            }
        }
    }
    return false;
}

// The object stream's header: pairs of object number and offset; nothing when it is not that.
std::optional<std::vector<std::pair<int, size_t>>> header(std::string_view bytes, long long n) {
    // Each number skips leading white space. It fails on no digits, on a negative value or on one
    // too large for its type. A header shorter than /N pairs gives nullopt, and text after the
    // n-th pair is ignored.
    std::vector<std::pair<int, size_t>> pairs;
    const char* at = bytes.data();
    const char* const end = at + bytes.size();
    auto number = [&](auto& value) {
        while (at < end && isBlank(*at)) {
            ++at;
        }
        const auto [next, error] = std::from_chars(at, end, value);
        at = next;
        return error == std::errc() && value >= 0;
    };
    for (long long i = 0; i < n; ++i) {
        int object = 0;
        size_t offset = 0;
        if (!number(object) || !number(offset)) {
            return std::nullopt;
        }
        pairs.emplace_back(object, offset);
    }
    return pairs;
}

}  // namespace

// The cross-reference table is copied once here, so the reader sees the entries libqpdf had at
// construction.
ObjectReader::ObjectReader(QPDF& pdf) : pdf_(pdf), xref_(pdf.getXRefTable()) {}

// A null names pointer turns the name check off, so every object that can be read is parsed.
QPDFObjectHandle ObjectReader::resolve(QPDFObjectHandle handle) {
    return read(handle, nullptr);
}

QPDFObjectHandle ObjectReader::resolveNaming(QPDFObjectHandle handle,
                                             std::initializer_list<std::string_view> names) {
    return read(handle, &names);
}

QPDFObjectHandle ObjectReader::resolveNaming(QPDFObjGen id,
                                             std::initializer_list<std::string_view> names) {
    return read(id, &names);
}

// Direct objects come back unchanged and are not cached. Only indirect ones go through the cache
// below.
QPDFObjectHandle ObjectReader::read(QPDFObjectHandle handle,
                                    const std::initializer_list<std::string_view>* names) {
    if (!handle.isIndirect()) {
        return handle;
    }
    return read(handle.getObjGen(), names);
}

QPDFObjectHandle ObjectReader::read(QPDFObjGen id,
                                    const std::initializer_list<std::string_view>* names) {
    // Each object is parsed at most once per reader. A null returned by the name check is not
    // cached, so a later call without names can still parse the object.
    if (const auto known = read_.find(id); known != read_.end()) {
        return known->second;
    }
    const auto entry = xref_.find(id);
    // Type 2 is the cross-reference type of an object stored inside an object stream.
    if (entry == xref_.end() || entry->second.getType() != 2) {
        // Not in an object stream: libqpdf reads this object alone (a missing one is null).
        return read_[id] = pdf_.getObject(id);
    }
    // The stream's data and ranges are built once per stream number. Ranges are keyed by object
    // number alone, as objects in object streams have generation 0. An unreadable stream, or one
    // that does not list this object, gives a cached null.
    const Packed* stream = packed(entry->second.getObjStreamNumber());
    if (!stream || stream->ranges.count(id.getObj()) == 0) {
        return read_[id] = QPDFObjectHandle::newNull();
    }
    const auto [begin, end] = stream->ranges.at(id.getObj());
    unsigned char* bytes = stream->data->getBuffer() + begin;
    if (names &&
        !mayName(std::string_view(reinterpret_cast<const char*>(bytes), end - begin), *names)) {
        return QPDFObjectHandle::newNull();  // not kept: another call may want it whole
    }
    // Only its own bytes: a lying offset cannot make it read a neighbour's. The stream's data
    // stays with this reader.
    auto input =
        std::make_shared<BufferInputSource>(id.unparse(' '), new Buffer(bytes, end - begin), true);
    QPDFTokenizer tokenizer;
    bool empty = false;
    QPDFObjectHandle value;
    try {
        // Passing pdf_ lets references inside the parsed object be read as references into this
        // document.
        value = QPDFObjectHandle::parse(input, id.unparse(' '), tokenizer, empty, nullptr, &pdf_);
    } catch (const std::exception&) {
        // A parse failure is cached as null, so a damaged object is not parsed again.
        value = QPDFObjectHandle::newNull();
    }
    return read_[id] = value;
}

const ObjectReader::Packed* ObjectReader::packed(int number) {
    if (const auto known = streams_.find(number); known != streams_.end()) {
        return known->second ? &*known->second : nullptr;
    }
    // The slot exists before any step can fail, and it stays empty on each failure path. The
    // failure is then remembered, and the stream is not decoded again on the next request.
    std::optional<Packed>& slot = streams_[number];
    try {
        QPDFObjectHandle stream = pdf_.getObject(number, 0);
        if (!stream.isStream()) {
            return nullptr;
        }
        QPDFObjectHandle dict = stream.getDict();
        // /N is the number of objects in the stream; /First is where the first object begins in
        // the decoded data.
        QPDFObjectHandle n = dict.getKey("/N"), first = dict.getKey("/First");
        if (!n.isInteger() || !first.isInteger() || n.getIntValue() < 0 ||
            first.getIntValue() < 0) {
            return nullptr;
        }
        Packed read{stream.getStreamData(qpdf_dl_generalized), {}};
        const size_t size = read.data->getSize();
        const size_t start = size_t(first.getIntValue());
        // A /First beyond the decoded data leaves no room for any object.
        if (start > size) {
            return nullptr;
        }
        // Only the bytes before /First are read as the header of number pairs.
        const auto pairs =
            header(std::string_view(reinterpret_cast<const char*>(read.data->getBuffer()), start),
                   n.getIntValue());
        if (!pairs) {
            return nullptr;
        }
        // Each object ends where the next begins, in offset order.
        std::vector<size_t> starts;
        // Example: pairs (10,0), (11,40), (12,25), /First 100, data 200 bytes. The sorted starts
        // are [0,25,40]. Object 10 gets [100,125), 12 gets [125,140), and 11 runs to the end,
        // [140,200). Two objects at one offset share a range, because upper_bound skips equal
        // starts.
        for (const auto& [object, offset] : *pairs) {
            starts.push_back(offset);
        }
        std::sort(starts.begin(), starts.end());
        for (const auto& [object, offset] : *pairs) {
            const auto next = std::upper_bound(starts.begin(), starts.end(), offset);
            const size_t end = next == starts.end() ? size - start : *next;
            // An offset past the data is left out, so that object reads as null.
            if (offset <= size - start) {
                read.ranges[object] = {start + offset, start + end};  // the last pair wins
            }
        }
        // The slot is filled only once every step has succeeded.
        slot = std::move(read);
        return &*slot;
    } catch (const std::exception&) {
        return nullptr;
    }
}

// The outer optional records that the walk was made; the inner one records whether the tree was
// plain. Both are set once, so the walk runs at most once per reader.
const std::optional<std::vector<QPDFObjectHandle>>& ObjectReader::pages() {
    if (!pages_) {
        std::vector<QPDFObjectHandle> out;
        bool plain = false;
        try {
            // An exception during the walk counts as a tree that is not plain.
            plain = walk(pdf_.getRoot().getKey("/Pages"), true, 0, out);
        } catch (const std::exception&) {
        }
        pages_.emplace();
        if (plain) {
            pages_->emplace(std::move(out));
        }
    }
    return *pages_;
}

// Rules: each node must be indirect, no deeper than kMaxTreeDepth, and met only once (walked_ is
// shared across the whole walk). The root must have no /Parent and must not be a leaf. A leaf
// needs /Type /Page and no /Kids. An inner node needs /Type /Pages and a /Kids array. One failing
// node fails the whole tree.
bool ObjectReader::walk(QPDFObjectHandle reference, bool root, int depth,
                        std::vector<QPDFObjectHandle>& out) {
    if (!reference.isIndirect() || depth > kMaxTreeDepth ||
        !walked_.insert(reference.getObjGen()).second) {
        return false;
    }
    QPDFObjectHandle node = resolve(reference);
    if (!node.isDictionary() || (root && node.hasKey("/Parent"))) {
        return false;
    }
    QPDFObjectHandle type = resolve(node.getKey("/Type"));
    if (!node.hasKey("/Kids")) {
        if (root || !type.isNameAndEquals("/Page")) {
            return false;
        }
        // The indirect reference is kept rather than the parsed node, which for an object-stream
        // object is only a direct copy.
        out.push_back(reference);
        return true;
    }
    QPDFObjectHandle kids = resolve(node.getKey("/Kids"));
    if (!type.isNameAndEquals("/Pages") || !kids.isArray()) {
        return false;
    }
    // The walk stops at the first kid that fails, so a partial list is never returned.
    for (QPDFObjectHandle kid : kids.aitems()) {
        if (!walk(kid, false, depth + 1, out)) {
            return false;
        }
    }
    return true;
}
