#include "XrefChain.h"

#include <qpdf/Buffer.hh>
#include <qpdf/BufferInputSource.hh>
#include <qpdf/QPDFTokenizer.hh>

#include <cstdlib>
#include <cstring>
#include <set>

namespace {

constexpr size_t kMaxSections = 100000;
constexpr long long kMaxObjects = 50000000;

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
    // startxref sits in the last kilobyte, as libqpdf looks for it.
    const long long tail = size_ > 1024 ? size_ - 1024 : 0;
    const std::string end(data_ + tail, size_t(size_ - tail));
    const size_t at = end.rfind("startxref");
    if (at == std::string::npos) {
        throw Unsure("no startxref");
    }
    long long pos = tail + static_cast<long long>(at) + 9;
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
        if (first + count > kMaxObjects || count * 18 > size_ - at) {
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
    const std::string data = decoded(raw);
    const size_t row = size_t(widths[0] + widths[1] + widths[2]);
    section.entries.reserve(row ? data.size() / row : 0);
    size_t pos = 0;
    for (size_t i = 0; i + 1 < index.size(); i += 2) {
        if (index[i] < 0 || index[i + 1] < 0 || index[i] + index[i + 1] > kMaxObjects ||
            index.size() % 2 != 0) {
            throw Unsure("a cross-reference stream with bad /Index");
        }
        for (long long n = 0; n < index[i + 1]; ++n) {
            if (pos + row > data.size()) {
                throw Unsure("a cross-reference stream shorter than its /Index");
            }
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

XrefChain::RawStream XrefChain::streamAt(long long offset, int object) const {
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
        length = this->object(length.getObjGen());
    }
    if (!length.isInteger() || length.getIntValue() < 0 || length.getIntValue() > size_ - at) {
        throw Unsure("a stream with a bad /Length");
    }
    raw.dataOffset = at;
    raw.length = length.getIntValue();
    long long end = at + raw.length;
    skipSpace(end);
    if (!startsWith(end, "endstream")) {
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

std::string XrefChain::decoded(const RawStream& raw) const {
    QPDFObjectHandle stream = detached(raw);
    try {
        std::shared_ptr<Buffer> data = stream.getStreamData(qpdf_dl_generalized);
        return std::string(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
    } catch (const std::exception& e) {
        throw Unsure(std::string("a stream that cannot be decoded: ") + e.what());
    }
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
    for (long long i = 0; i < 2 * n.getIntValue(); ++i) {
        const QPDFTokenizer::Token token = tokenizer.readToken(input, "object stream", true);
        const long long value = std::strtoll(token.getValue().c_str(), nullptr, 10);
        if (token.getType() != QPDFTokenizer::tt_integer || input->tell() > start ||
            (i % 2 == 1 && (start + value < previous ||
                            start + value > static_cast<long long>(stream.data.size())))) {
            throw Unsure("an object stream with a bad header");
        }
        if (i % 2 == 0) {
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
    for (; section < sections_.size(); ++section) {
        for (const Entry& e : sections_[section].entries) {
            if (e.object == object) {
                return e;
            }
        }
    }
    return {object, 0, 0, 0};
}

std::map<int, XrefChain::Entry> XrefChain::current(const std::set<int>& objects) const {
    std::map<int, Entry> found;
    for (const Section& section : sections_) {
        for (const Entry& e : section.entries) {
            if (objects.count(e.object)) {
                found.emplace(e.object, e);
            }
        }
    }
    return found;
}

std::set<long long> XrefChain::currentOffsets() const {
    std::set<int> seen;
    std::set<long long> offsets;
    for (const Section& section : sections_) {
        for (const Entry& e : section.entries) {
            if (seen.insert(e.object).second && e.type == 1) {
                offsets.insert(e.field1);
            }
        }
    }
    return offsets;
}

std::vector<XrefChain::Entry> XrefChain::history(int object) const {
    std::vector<Entry> all;
    for (const Section& section : sections_) {
        for (const Entry& e : section.entries) {
            if (e.object == object) {
                all.push_back(e);
            }
        }
    }
    return all;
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
