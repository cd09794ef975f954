// SPDX-License-Identifier: GPL-3.0-or-later
#include "XrefChain.h"

#include <qpdf/Buffer.hh>
#include <qpdf/BufferInputSource.hh>
#include <qpdf/Pipeline.hh>
#include <qpdf/QPDFTokenizer.hh>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>
#include <stdexcept>
#include <string_view>

namespace {

constexpr size_t kMaxSections = 100000;
constexpr long long kMaxObjects = 50000000;
// Entries kept across all sections, beyond one per byte of the file: memory follows the bytes.
constexpr long long kSpareEntries = 100000;

// Collects decoded data and gives up past a limit.
class BoundedSink : public Pipeline {
public:
    explicit BoundedSink(size_t limit) : Pipeline("decoded", nullptr), limit_(limit) {}
    void write(unsigned char const* data, size_t len) override {
        if (len > limit_ - text.size()) {
            throw std::length_error("decoded data past its bound");
        }
        text.append(reinterpret_cast<const char*>(data), len);
    }
    void finish() override {}
    std::string text;

private:
    size_t limit_;
};

bool isSpace(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}

}  // namespace

XrefChain::XrefChain(QPDF& pdf, const char* data, long long size)
    : pdf_(pdf),
      data_(data),
      size_(size),
      file_(std::make_shared<BufferInputSource>(
          "input",
          new Buffer(reinterpret_cast<unsigned char*>(const_cast<char*>(data)), size_t(size)),
          true)) {
    // The last startxref, however much follows it: data after the end stays, and the update
    // goes ahead only where libqpdf's own reading agrees with this one (AppendCheck).
    const size_t at = std::string_view(data_, size_t(size_)).rfind("startxref");
    if (at == std::string::npos) {
        throw Unsure("no startxref");
    }
    startxref_ = static_cast<long long>(at);
    const size_t eof = std::string_view(data_, size_t(size_)).find("%%EOF", at);
    end_ = eof == std::string_view::npos ? size_ : static_cast<long long>(eof) + 5;
    long long pos = startxref_ + 9;
    skipSpace(pos);
    long long next = number(pos);
    std::set<long long> seen;
    for (;;) {
        if (next <= 0 || next >= size_ || !seen.insert(next).second ||
            sections_.size() >= kMaxSections) {
            throw Unsure("a broken /Prev chain");
        }
        long long p = next;
        skipSpace(p);
        sections_.push_back(startsWith(p, "xref") ? readTable(p) : readStream(next));
        sections_.back().offset = next;
        QPDFObjectHandle trailer = sections_.back().trailer;
        if (has(trailer, "/XRefStm")) {
            throw Unsure("a hybrid-reference file");
        }
        // Encryption is the whole file's: a revision that changes it is not for this path.
        if (serialized(trailer.getKey("/Encrypt")) !=
            serialized(sections_.front().trailer.getKey("/Encrypt"))) {
            throw Unsure("revisions that disagree on /Encrypt");
        }
        QPDFObjectHandle prev = trailer.getKey("/Prev");
        if (prev.isNull()) {
            break;
        }
        if (!prev.isInteger()) {
            throw Unsure("a /Prev that is not a number");
        }
        next = prev.getIntValue();
    }
    index();
}

void XrefChain::index() {
    long long stored = 0;
    for (size_t k = 0; k < sections_.size(); ++k) {
        const std::vector<Entry>& entries = sections_[k].entries;
        stored += static_cast<long long>(entries.size());
        if (stored > size_ + kSpareEntries) {
            throw Unsure("more cross-reference entries than the file has bytes");
        }
        for (size_t i = 0; i < entries.size(); ++i) {
            auto& list = byObject_[entries[i].object];
            // Readers disagree on which of two entries in one section wins.
            if (!list.empty() && list.back().first == k) {
                throw Unsure("an object listed twice in one cross-reference section");
            }
            list.emplace_back(k, i);
        }
    }
}

void XrefChain::skipSpace(long long& at) const {
    while (at < size_ && isSpace(data_[at])) {
        ++at;
    }
}

bool XrefChain::startsWith(long long at, const char* word) const {
    const size_t n = std::strlen(word);
    return at >= 0 && at + static_cast<long long>(n) <= size_ &&
           std::memcmp(data_ + at, word, n) == 0;
}

long long XrefChain::number(long long& at) const {
    long long value = 0;
    const long long begin = at;
    while (at < size_ && data_[at] >= '0' && data_[at] <= '9' && at - begin < 18) {
        value = value * 10 + (data_[at++] - '0');
    }
    if (at == begin) {
        throw Unsure("a number was expected in the cross-reference data");
    }
    return value;
}

XrefChain::Section XrefChain::readTable(long long at) const {
    Section section;
    section.offset = at;
    at += 4;
    for (;;) {
        skipSpace(at);
        if (startsWith(at, "trailer")) {
            break;
        }
        const long long first = number(at);
        skipSpace(at);
        const long long count = number(at);
        if (first + count > kMaxObjects || count * 18 > size_ - at ||
            static_cast<long long>(section.entries.size()) + count > size_) {
            throw Unsure("a cross-reference table out of bounds");
        }
        for (long long i = 0; i < count; ++i) {
            Entry e;
            e.object = int(first + i);
            skipSpace(at);
            e.field1 = number(at);
            skipSpace(at);
            e.field2 = number(at);
            skipSpace(at);
            const char kind = at < size_ ? data_[at++] : 0;
            if (kind != 'n' && kind != 'f') {
                throw Unsure("a bad cross-reference entry");
            }
            e.type = kind == 'n' ? 1 : 0;
            section.entries.push_back(e);
        }
    }
    long long end = 0;
    section.trailerAt = at;
    section.trailer = parseAt(at + 7, &end);
    if (!section.trailer.isDictionary()) {
        throw Unsure("a trailer that is not a dictionary");
    }
    return section;
}

XrefChain::Section XrefChain::readStream(long long at) const {
    Section section;
    section.offset = at;
    section.stream = true;
    RawStream raw = streamAt(at, -1);
    section.trailer = raw.dict;
    QPDFObjectHandle w = raw.dict.getKey("/W");
    QPDFObjectHandle size = raw.dict.getKey("/Size");
    if (!raw.dict.getKey("/Type").isNameAndEquals("/XRef") || !w.isArray() ||
        w.getArrayNItems() != 3 || !size.isInteger()) {
        throw Unsure("a cross-reference stream without /Type, /W or /Size");
    }
    int widths[3];
    for (int i = 0; i < 3; ++i) {
        QPDFObjectHandle item = w.getArrayItem(i);
        if (!item.isInteger() || item.getIntValue() < 0 || item.getIntValue() > 8) {
            throw Unsure("a cross-reference stream with bad /W");
        }
        widths[i] = item.getIntValueAsInt();
    }
    std::vector<long long> index;
    QPDFObjectHandle indexKey = raw.dict.getKey("/Index");
    if (indexKey.isArray()) {
        for (auto& item : indexKey.aitems()) {
            if (!item.isInteger()) {
                throw Unsure("a cross-reference stream with bad /Index");
            }
            index.push_back(item.getIntValue());
        }
    } else {
        index = {0, size.getIntValue()};
    }
    const long long row = widths[0] + widths[1] + widths[2];
    long long declared = 0;
    for (size_t i = 0; i < index.size(); i += 2) {
        if (index.size() % 2 != 0 || index[i] < 0 || index[i + 1] < 0 ||
            index[i] + index[i + 1] > kMaxObjects) {
            throw Unsure("a cross-reference stream with bad /Index");
        }
        declared += index[i + 1];
    }
    // Entries are kept only as far as the data holds them: a section that declares more than
    // it stores is not one to build on, and its declared size is never allocated.
    if (declared > 0 && (row == 0 || declared > size_ + kSpareEntries)) {
        throw Unsure("a cross-reference stream declaring entries it does not hold");
    }
    const std::string data = decoded(raw, size_t(declared * row) + 4096);
    if (static_cast<long long>(data.size()) < declared * row) {
        throw Unsure("a cross-reference stream shorter than its /Index");
    }
    section.entries.reserve(size_t(declared));
    size_t pos = 0;
    for (size_t i = 0; i + 1 < index.size(); i += 2) {
        for (long long n = 0; n < index[i + 1]; ++n) {
            long long fields[3];
            for (int f = 0; f < 3; ++f) {
                fields[f] = 0;
                for (int b = 0; b < widths[f]; ++b) {
                    fields[f] = (fields[f] << 8) | static_cast<unsigned char>(data[pos++]);
                }
            }
            section.entries.push_back(
                {int(index[i] + n), widths[0] ? int(fields[0]) : 1, fields[1], fields[2]});
        }
    }
    return section;
}

QPDFObjectHandle XrefChain::parseAt(long long offset, long long* end) const {
    file_->seek(offset, SEEK_SET);
    QPDFTokenizer tokenizer;
    bool empty = false;
    try {
        QPDFObjectHandle object = QPDFObjectHandle::parse(file_, "cross-reference data", tokenizer,
                                                          empty, nullptr, &pdf_);
        *end = file_->tell();
        return object;
    } catch (const std::exception& e) {
        throw Unsure(std::string("unreadable cross-reference data: ") + e.what());
    }
}

long long XrefChain::objectHeader(long long at, int object, QPDFObjGen* og) const {
    skipSpace(at);
    const long long number = this->number(at);
    skipSpace(at);
    const long long generation = this->number(at);
    skipSpace(at);
    if (og) {
        *og = QPDFObjGen(int(number), int(generation));
    }
    if ((object >= 0 && number != object) || !startsWith(at, "obj")) {
        throw Unsure("an object is not where the cross-reference data says");
    }
    return at + 3;
}

QPDFObjectHandle XrefChain::valueAt(long long offset) const {
    long long end = 0;
    return parseAt(offset, &end);
}

QPDFObjectHandle XrefChain::objectAt(long long offset, int object) const {
    long long end = 0;
    return parseAt(objectHeader(offset, object), &end);
}

XrefChain::RawStream XrefChain::streamAt(long long offset, int object, bool checkLength) const {
    RawStream raw;
    long long at = 0;
    raw.dict = parseAt(objectHeader(offset, object, &raw.og), &at);
    skipSpace(at);
    if (!raw.dict.isDictionary() || !startsWith(at, "stream")) {
        throw Unsure("a stream was expected");
    }
    at += 6;
    if (startsWith(at, "\r\n")) {
        at += 2;
    } else if (startsWith(at, "\n") || startsWith(at, "\r")) {
        at += 1;
    }
    QPDFObjectHandle length = raw.dict.getKey("/Length");
    if (length.isIndirect()) {
        try {
            length = this->object(length.getObjGen());
        } catch (const Unsure&) {
            if (checkLength) {
                throw;
            }
            length = QPDFObjectHandle::newNull();
        }
    }
    raw.dataOffset = at;
    if (!length.isInteger() || length.getIntValue() < 0 || length.getIntValue() > size_ - at) {
        if (!checkLength) {
            raw.length = -1;
            return raw;
        }
        throw Unsure("a stream with a bad /Length");
    }
    raw.length = length.getIntValue();
    long long end = at + raw.length;
    skipSpace(end);
    if (checkLength && !startsWith(end, "endstream")) {
        throw Unsure("a stream whose /Length does not end at endstream");
    }
    return raw;
}

QPDFObjectHandle XrefChain::detached(RawStream raw) const {
    try {
        if (!scratch_) {
            scratch_ = std::make_unique<QPDF>();
            scratch_->setSuppressWarnings(true);
            scratch_->emptyPDF();
        }
        QPDFObjectHandle stream = QPDFObjectHandle::newStream(scratch_.get());
        // Filters copied as text into a document of their own: a reference in them (unusual)
        // does not parse there, so it is declined rather than read as null.
        QPDFObjectHandle filter = QPDFObjectHandle::parse(serialized(raw.dict.getKey("/Filter")));
        QPDFObjectHandle parms =
            QPDFObjectHandle::parse(serialized(raw.dict.getKey("/DecodeParms")));
        std::string data(data_ + raw.dataOffset, size_t(raw.length));
        if (cipher_) {
            data = cipher_->decryptedStream(data, raw.dict, raw.og);
        }
        stream.replaceStreamData(data, filter.isNull() ? QPDFObjectHandle::newNull() : filter,
                                 parms.isNull() ? QPDFObjectHandle::newNull() : parms);
        return stream;
    } catch (const std::exception& e) {
        throw Unsure(std::string("a stream whose filters cannot be read: ") + e.what());
    }
}

std::string XrefChain::decoded(const RawStream& raw, size_t limit) const {
    QPDFObjectHandle stream = detached(raw);
    BoundedSink sink(limit ? limit : (size_t(32) << 20) + 16 * size_t(size_));
    try {
        bool filtered = false;
        if (stream.pipeStreamData(&sink, &filtered, 0, qpdf_dl_generalized, true) && filtered) {
            return std::move(sink.text);
        }
    } catch (const std::exception& e) {
        throw Unsure(std::string("a stream that cannot be decoded: ") + e.what());
    }
    throw Unsure("a stream that cannot be decoded");
}

XrefChain::ObjectStream XrefChain::objectStream(const RawStream& raw) const {
    QPDFObjectHandle dict = raw.dict;
    QPDFObjectHandle n = dict.getKey("/N");
    QPDFObjectHandle first = dict.getKey("/First");
    if (!dict.getKey("/Type").isNameAndEquals("/ObjStm") || !n.isInteger() || !first.isInteger()) {
        throw Unsure("an object stream without /N or /First");
    }
    ObjectStream stream;
    stream.data = decoded(raw);
    const long long start = first.getIntValue();
    if (start < 0 || start > static_cast<long long>(stream.data.size())) {
        throw Unsure("an object stream with a bad /First");
    }
    auto input = std::make_shared<BufferInputSource>("object stream", stream.data);
    QPDFTokenizer tokenizer;
    long long previous = start;
    std::set<long long> listed;
    for (long long i = 0; i < 2 * n.getIntValue(); ++i) {
        const QPDFTokenizer::Token token = tokenizer.readToken(input, "object stream", true);
        const long long value = std::strtoll(token.getValue().c_str(), nullptr, 10);
        if (token.getType() != QPDFTokenizer::tt_integer || input->tell() > start ||
            (i % 2 == 1 && (start + value < previous ||
                            start + value > static_cast<long long>(stream.data.size())))) {
            throw Unsure("an object stream with a bad header");
        }
        if (i % 2 == 0) {
            // Readers disagree on which copy of an object listed twice wins.
            if (!listed.insert(value).second) {
                throw Unsure("an object stream listing an object twice");
            }
            stream.objects.emplace_back(int(value), 0);
        } else {
            stream.objects.back().second = previous = start + value;
        }
    }
    return stream;
}

QPDFObjectHandle XrefChain::object(QPDFObjGen og) const {
    const Entry e = current(og.getObj());
    long long end = 0;
    if (e.type == 1 && e.field2 == og.getGen()) {
        QPDFObjectHandle object = parseAt(objectHeader(e.field1, og.getObj()), &end);
        // Strings inside object streams are not encrypted on their own.
        return cipher_ ? cipher_->decryptedStrings(object, og) : object;
    }
    const Entry container = e.type == 2 ? current(int(e.field1)) : Entry{};
    if (container.type != 1 || og.getGen() != 0) {
        throw Unsure("an object missing from the cross-reference data");
    }
    auto cached = objectStreams_.find(container.field1);
    if (cached == objectStreams_.end()) {
        cached =
            objectStreams_
                .emplace(container.field1, objectStream(streamAt(container.field1, int(e.field1))))
                .first;
    }
    const ObjectStream& stream = cached->second;
    for (const auto& [number, at] : stream.objects) {
        if (number == og.getObj()) {
            auto input = std::make_shared<BufferInputSource>("object stream", stream.data);
            input->seek(at, SEEK_SET);
            QPDFTokenizer tokenizer;
            bool empty = false;
            try {
                return QPDFObjectHandle::parse(input, "object stream", tokenizer, empty, nullptr,
                                               &pdf_);
            } catch (const std::exception& error) {
                throw Unsure(std::string("an unreadable object: ") + error.what());
            }
        }
    }
    throw Unsure("an object missing from its object stream");
}

XrefChain::Entry XrefChain::at(size_t section, int object) const {
    const auto found = byObject_.find(object);
    if (found != byObject_.end()) {
        // Newest first: the first at or after `section`.
        const auto& list = found->second;
        const auto it = std::lower_bound(
            list.begin(), list.end(), section,
            [](const std::pair<size_t, size_t>& item, size_t k) { return item.first < k; });
        if (it != list.end()) {
            return sections_[it->first].entries[it->second];
        }
    }
    return {object, 0, 0, 0};
}

std::set<long long> XrefChain::currentOffsets() const {
    std::set<long long> offsets;
    for (const Entry& e : currentEntries()) {
        if (e.type == 1) {
            offsets.insert(e.field1);
        }
    }
    return offsets;
}

std::vector<XrefChain::Entry> XrefChain::currentEntries() const {
    std::vector<Entry> entries;
    entries.reserve(byObject_.size());
    for (const auto& [object, list] : byObject_) {
        entries.push_back(sections_[list.front().first].entries[list.front().second]);
    }
    return entries;
}

std::vector<XrefChain::Entry> XrefChain::history(int object) const {
    std::vector<Entry> all;
    const auto found = byObject_.find(object);
    if (found != byObject_.end()) {
        for (const auto& [section, i] : found->second) {
            all.push_back(sections_[section].entries[i]);
        }
    }
    return all;
}

long long XrefChain::objectEnd(long long offset) const {
    long long end = 0;
    QPDFObjectHandle body = parseAt(objectHeader(offset, -1), &end);
    long long at = end;
    skipSpace(at);
    if (!body.isDictionary() || !startsWith(at, "stream")) {
        return end;
    }
    const RawStream raw = streamAt(offset, -1);
    at = raw.dataOffset + raw.length;
    skipSpace(at);
    return at + 9;  // past "endstream", which streamAt found there
}

bool XrefChain::has(QPDFObjectHandle dict, const std::string& key) {
    auto items = dict.getDictAsMap();
    auto it = items.find(key);
    return it != items.end() && (it->second.isIndirect() || !it->second.isNull());
}

std::string XrefChain::serialized(QPDFObjectHandle object) {
    if (object.isIndirect()) {
        return std::to_string(object.getObjectID()) + " " + std::to_string(object.getGeneration()) +
               " R";
    }
    std::string text;
    if (object.isArray()) {
        for (QPDFObjectHandle& item : object.getArrayAsVector()) {
            text += " " + serialized(item);
        }
        return "[" + text + " ]";
    }
    if (object.isDictionary()) {
        for (auto& [key, value] : object.getDictAsMap()) {
            if (value.isIndirect() || !value.isNull()) {
                text += " " + QPDFObjectHandle::newName(key).unparse() + " " + serialized(value);
            }
        }
        return "<<" + text + " >>";
    }
    return object.unparse();
}
