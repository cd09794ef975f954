// SPDX-License-Identifier: GPL-3.0-or-later
#include "XrefChain.h"

#include <qpdf/Buffer.hh>
#include <qpdf/BufferInputSource.hh>
#include <qpdf/Pipeline.hh>
#include <qpdf/QPDFTokenizer.hh>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <set>
#include <stdexcept>
#include <string_view>

namespace {

// The first cap bounds how many sections a /Prev chain may have. The second bounds the object
// number one past a subsection's last (first + count). Past either, the chain is declared Unsure
// rather than read.
constexpr size_t kMaxSections = 100000;
constexpr long long kMaxObjects = 50000000;
// Entries kept across all sections: one per 4 bytes of the file and these, so memory follows
// the bytes, however well a cross-reference stream compresses.
constexpr long long kSpareEntries = 100000;

// Collects decoded data and gives up past a limit.
class BoundedSink : public Pipeline {
public:
    // The sink ends the pipeline, so there is no next stage. limit_ is the most bytes `text` may
    // ever hold.
    explicit BoundedSink(size_t limit) : Pipeline("decoded", nullptr), limit_(limit) {}
    void write(unsigned char const* data, size_t len) override {
        // Comparing len with the room left cannot overflow, as text.size() + len could. text never
        // grows past limit_, so the subtraction never wraps. The length_error is a std::exception,
        // which decoded() turns into Unsure.
        if (len > limit_ - text.size()) {
            throw std::length_error("decoded data past its bound");
        }
        text.append(reinterpret_cast<const char*>(data), len);
    }
    // Nothing to flush: every byte is already in text.
    void finish() override {}
    std::string text;

private:
    size_t limit_;
};

// Undoes PNG prediction (ISO 32000-2, 7.4.4.4) of one byte a sample in place, as libqpdf's
// filter does: the first row predicted from zeros, an unknown filter type taken as none. False,
// with `data` untouched, when the data is no whole number of rows.
bool unpredicted(std::string& data, size_t columns) {
    // Each stored row is one filter-type byte followed by `columns` data bytes. For example, with
    // 5 columns, 24 bytes are 4 rows of 6, while 25 bytes return false.
    const size_t stored = columns + 1;
    if (data.size() % stored != 0) {
        return false;
    }
    const size_t rows = data.size() / stored;
    // Stands in for the row above the first row.
    const std::string zeros(columns, '\0');
    // Row r's bytes land before where they were read from, behind the reading.
    auto* o = reinterpret_cast<unsigned char*>(data.data());
    // Row r is read from r*(columns+1) and written to r*columns. The output row r*columns is also
    // `up` for row r+1, which is already fully decoded when that row starts.
    for (size_t r = 0; r < rows; ++r, o += columns) {
        const unsigned char* up =
            r ? o - columns : reinterpret_cast<const unsigned char*>(zeros.data());
        // row is o + r + 1, that is r*stored + 1, the byte just past row r's type byte. Writing
        // o[i] can only overwrite row[j] for j < i, a byte this row has already used.
        const unsigned char* row = o + r + 1;
        // One loop a filter type: a table's rows are short and many.
        switch (row[-1]) {
            // Sub: adds the decoded byte to the left, or zero at the row's start.
            case 1:
                for (size_t i = 0; i < columns; ++i) {
                    o[i] = static_cast<unsigned char>(row[i] + (i ? o[i - 1] : 0));
                }
                break;
            // Up: adds the byte above, taken from the previous decoded row.
            case 2:
                for (size_t i = 0; i < columns; ++i) {
                    o[i] = static_cast<unsigned char>(row[i] + up[i]);
                }
                break;
            // Average: adds floor((left + up) / 2), with the sum taken in int so that 255 + 255
            // does not wrap before halving.
            case 3:
                for (size_t i = 0; i < columns; ++i) {
                    o[i] = static_cast<unsigned char>(row[i] + ((i ? o[i - 1] : 0) + up[i]) / 2);
                }
                break;
            // Paeth: p = left + up - upLeft, and the neighbour nearest to p is added, with ties
            // going to left, then up. For example, left 10, up 20 and upLeft 15 give p 15 and pa
            // 5, pb 5, pc 0, so upLeft is chosen.
            case 4:
                for (size_t i = 0; i < columns; ++i) {
                    const int left = i ? o[i - 1] : 0;
                    const int upLeft = i ? up[i - 1] : 0;
                    const int p = left + up[i] - upLeft;
                    const int pa = std::abs(p - left);
                    const int pb = std::abs(p - up[i]);
                    const int pc = std::abs(p - upLeft);
                    o[i] = static_cast<unsigned char>(row[i] + (pa <= pb && pa <= pc ? left
                                                                : pb <= pc           ? up[i]
                                                                                     : upLeft));
                }
                break;
            // Type 0 and any unknown type copy the bytes as they are. memmove is used because
            // source and destination overlap.
            default:
                std::memmove(o, row, columns);
                break;
        }
    }
    // Cuts off the bytes left behind by the in-place compaction, leaving rows*columns decoded
    // bytes.
    data.resize(rows * columns);
    return true;
}

// The six PDF white-space characters, skipped between tokens of the cross-reference data.
bool isSpace(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}

}  // namespace

// The whole chain is read at construction. It starts at the number after the last startxref, reads
// that section, and follows each /Prev back to a section without one. It then indexes every entry
// by object. Anything doubtful throws Unsure. file_ is an input source over the same bytes, so
// offsets from the cross-reference data seek straight to where qpdf's tokenizer and parser read.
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
    const auto [at, named] = lastStartxref(data_, size_);
    // The keyword "startxref" appears nowhere in the data.
    if (at < 0) {
        throw Unsure("no startxref");
    }
    // The keyword is there but no digit follows it.
    if (named < 0) {
        throw Unsure("a number was expected in the cross-reference data");
    }
    startxref_ = at;
    // end_ is just past the %%EOF that follows that startxref.
    end_ = end(data_, size_);
    long long next = named;
    // `seen` holds every section offset visited, so a /Prev that points back into the chain is
    // caught.
    std::set<long long> seen;
    long long stored = 0;  // entries kept so far
    for (;;) {
        // Rejects a chain that points outside the file or at offset 0, loops back to a section
        // already read, or grows past kMaxSections.
        if (next <= 0 || next >= size_ || !seen.insert(next).second ||
            sections_.size() >= kMaxSections) {
            throw Unsure("a broken /Prev chain");
        }
        long long p = next;
        // White space before "xref" is allowed. The section is still recorded at `next`, the
        // offset the chain named.
        skipSpace(p);
        // The entry budget left for this section: a quarter of the file size plus kSpareEntries,
        // minus what earlier sections kept. For example, a 4,000,000-byte file allows 1,100,000
        // entries in all, so after 900,000 this section may hold 200,000.
        const long long room = size_ / 4 + kSpareEntries - stored;
        // A classic table starts with "xref"; anything else is read as a cross-reference stream
        // object at `next`. Only the newest table, read while sections_ is still empty, must take
        // the full trailer parse.
        sections_.push_back(startsWith(p, "xref") ? readTable(p, room, sections_.empty())
                                                  : readStream(next, room));
        Section& section = sections_.back();
        // readTable recorded the offset after white space, so this puts back the offset the chain
        // named.
        section.offset = next;
        stored += static_cast<long long>(section.entries.size());
        // A table whose trailer the quick scan read carries prev and info already and has no
        // trailer object. A parsed trailer goes through keysOf, which also checks /Encrypt.
        std::optional<long long> prev = section.prev;
        if (section.trailer.isInitialized()) {
            prev = keysOf(section);
            // Only the newest section's trailer object is kept.
            if (sections_.size() > 1) {
                // A hundred thousand revisions' trailers would take hundreds of MB.
                section.trailer = QPDFObjectHandle();
            }
        }
        // No /Prev: the oldest section has been reached.
        if (!prev) {
            break;
        }
        next = *prev;
    }
    // `stored` lets index() reserve byObject_ once.
    index(stored);
}

// Returns the offset just past the first "%%EOF" after the last "startxref", or the file size when
// either is missing. For example, %%EOF at 500 gives 505, and a trailing newline stays after the
// end.
long long XrefChain::end(const char* data, long long size) {
    const std::string_view bytes(data, size_t(size));
    const size_t at = bytes.rfind("startxref");
    const size_t eof = at == std::string_view::npos ? at : bytes.find("%%EOF", at);
    return eof == std::string_view::npos ? size : static_cast<long long>(eof) + 5;
}

// Returns the offset of the last "startxref" and the number after it. The offset is -1 when the
// keyword is absent; the number is -1 when no digit follows. At most 18 digits are read, so the
// value stays below 10^18 and fits in a long long.
std::pair<long long, long long> XrefChain::lastStartxref(const char* data, long long size) {
    const size_t at = std::string_view(data, size_t(size)).rfind("startxref");
    if (at == std::string_view::npos) {
        return {-1, -1};
    }
    // 9 is the length of "startxref".
    long long pos = static_cast<long long>(at) + 9;
    for (; pos < size && isSpace(data[pos]); ++pos) {
    }
    long long value = 0;
    const long long begin = pos;
    for (; pos < size && data[pos] >= '0' && data[pos] <= '9' && pos - begin < 18; ++pos) {
        value = value * 10 + (data[pos] - '0');
    }
    return {static_cast<long long>(at), pos == begin ? -1 : value};
}

// A test on raw bytes, with no parsing. It is true when the startxref number is unusable, or when
// "/Encrypt" appears anywhere from that offset to the end. It is false only when none of those
// bytes spell it.
bool XrefChain::mayBeEncrypted(const char* data, long long size) {
    const long long from = lastStartxref(data, size).second;
    return from <= 0 || from >= size ||
           ::memmem(data + from, size_t(size - from), "/Encrypt", 8) != nullptr;
}

// Flattens every section's entries into byObject_, one Listed each, holding the object number,
// section index and position in that section. After sorting by object, then by section, an
// object's listings are adjacent, newest (section 0) first, since sections_ runs from startxref
// backwards.
void XrefChain::index(long long stored) {
    byObject_.reserve(size_t(stored));
    for (size_t k = 0; k < sections_.size(); ++k) {
        const std::vector<Entry>& entries = sections_[k].entries;
        for (size_t i = 0; i < entries.size(); ++i) {
            byObject_.push_back({entries[i].object, unsigned(k), unsigned(i)});
        }
    }
    auto before = [](const Listed& a, const Listed& b) {
        return a.object != b.object ? a.object < b.object : a.section < b.section;
    };
    // Most files list their objects in order, in one section.
    if (!std::is_sorted(byObject_.begin(), byObject_.end(), before)) {
        std::sort(byObject_.begin(), byObject_.end(), before);
    }
    // After the sort, two listings of one object in one section are neighbours, so one pass finds
    // them.
    for (size_t i = 1; i < byObject_.size(); ++i) {
        // Readers disagree on which of two entries in one section wins.
        if (byObject_[i].object == byObject_[i - 1].object &&
            byObject_[i].section == byObject_[i - 1].section) {
            throw Unsure("an object listed twice in one cross-reference section");
        }
    }
}

// The comparator ignores the section, so the range covers an object's listings in every section,
// newest first. It is empty (begin == end) for an object never listed. The pointers stay valid
// while byObject_ is unchanged.
std::pair<const XrefChain::Listed*, const XrefChain::Listed*> XrefChain::listed(int object) const {
    const auto [begin, end] =
        std::equal_range(byObject_.begin(), byObject_.end(), Listed{object, 0, 0},
                         [](const Listed& a, const Listed& b) { return a.object < b.object; });
    return {byObject_.data() + (begin - byObject_.begin()),
            byObject_.data() + (end - byObject_.begin())};
}

void XrefChain::skipSpace(long long& at) const {
    while (at < size_ && isSpace(data_[at])) {
        ++at;
    }
}

bool XrefChain::startsWith(long long at, const char* word) const {
    // False when `at` is negative or the word would run past size_, so callers need no bounds
    // check of their own.
    const size_t n = std::strlen(word);
    return at >= 0 && at + static_cast<long long>(n) <= size_ &&
           std::memcmp(data_ + at, word, n) == 0;
}

long long XrefChain::number(long long& at) const {
    // Reads an unsigned run of up to 18 digits and leaves `at` just past them. With no digit at
    // `at` it throws rather than return 0.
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

// Reads a classic table from "xref" at `at`. It takes "first count" subsection headers, each
// followed by count entries, until the keyword "trailer".
XrefChain::Section XrefChain::readTable(long long at, long long room, bool newest) const {
    Section section;
    section.offset = at;
    // Steps over "xref".
    at += 4;
    for (;;) {
        skipSpace(at);
        if (startsWith(at, "trailer")) {
            break;
        }
        const long long first = number(at);
        skipSpace(at);
        const long long count = number(at);
        // Checked before any entry is read: the subsection ends at or below kMaxObjects, the rest
        // of the file holds 18 bytes per declared entry, and the section stays within `room`. For
        // example, a count of 1000 needs 18,000 bytes left after the header.
        if (first + count > kMaxObjects || count * 18 > size_ - at ||
            static_cast<long long>(section.entries.size()) + count > room) {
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
            // 'n' (in use, field1 an offset, field2 a generation) becomes type 1, and 'f' (free)
            // type 0. These are the numbers a cross-reference stream uses, so both kinds of
            // section are read alike.
            const char kind = at < size_ ? data_[at++] : 0;
            if (kind != 'n' && kind != 'f') {
                throw Unsure("a bad cross-reference entry");
            }
            e.type = kind == 'n' ? 1 : 0;
            section.entries.push_back(e);
        }
    }
    long long end = 0;
    // trailerAt is the offset of the keyword "trailer".
    section.trailerAt = at;
    // at + 7 skips "trailer". For an older table the token scan is tried first; on success the
    // section has prev and info set and no trailer object.
    if (!newest && trailerKeys(at + 7, section)) {
        return section;
    }
    // Clears what a scan that gave up partway may have set, so only keysOf's reading of the parsed
    // trailer counts.
    section.info = QPDFObjGen();
    section.prev.reset();
    section.trailer = parseAt(at + 7, &end);
    if (!section.trailer.isDictionary()) {
        throw Unsure("a trailer that is not a dictionary");
    }
    return section;
}

// For a parsed trailer, this rejects hybrid-reference files and checks that /Encrypt agrees with
// the newest trailer. It records an indirect /Info and returns /Prev, or nullopt when there is
// none.
std::optional<long long> XrefChain::keysOf(Section& section) const {
    QPDFObjectHandle trailer = section.trailer;
    if (has(trailer, "/XRefStm")) {
        throw Unsure("a hybrid-reference file");
    }
    // Encryption is the whole file's: a revision that changes it is not for this path.
    const std::string encrypt = serialized(trailer.getKey("/Encrypt"));
    // The newest section sets the value that every older one must repeat.
    if (sections_.size() == 1) {
        encrypt_ = encrypt;
    } else if (encrypt != encrypt_) {
        throw Unsure("revisions that disagree on /Encrypt");
    }
    QPDFObjectHandle info = trailer.getKey("/Info");
    if (info.isIndirect()) {
        section.info = info.getObjGen();
    } else if (!info.isNull() && sections_.size() > 1) {
        throw Unsure("an earlier /Info that is not an indirect object");
    }
    QPDFObjectHandle prev = trailer.getKey("/Prev");
    if (prev.isNull()) {
        return std::nullopt;
    }
    if (!prev.isInteger()) {
        throw Unsure("a /Prev that is not a number");
    }
    return prev.getIntValue();
}

// A token-level scan of an older trailer that reads only /Prev and /Info, building no objects. It
// returns true only on reaching ">>" with every key handled. False leaves the section to the full
// parse. All keys and values share a budget of 4096 tokens.
bool XrefChain::trailerKeys(long long at, Section& section) const {
    file_->seek(at, SEEK_SET);
    QPDFTokenizer tokenizer;
    using T = QPDFTokenizer;
    // With allow_bad set, a malformed token comes back as tt_bad instead of throwing, and the
    // skipping loop below gives up on it.
    auto next = [&] { return tokenizer.readToken(file_, "trailer", true); };
    // "N G R" when the integer just read begins one, else object -1.
    auto reference = [&](const T::Token& number) -> QPDFObjGen {
        const qpdf_offset_t mark = file_->tell();
        const T::Token generation = next();
        if (generation.getType() == T::tt_integer && next().isWord("R")) {
            return QPDFObjGen(int(std::strtol(number.getValue().c_str(), nullptr, 10)),
                              int(std::strtol(generation.getValue().c_str(), nullptr, 10)));
        }
        file_->seek(mark, SEEK_SET);
        return QPDFObjGen(-1, 0);
    };
    // Anything but "<<" is left to the full parser.
    if (next().getType() != T::tt_dict_open) {
        return false;
    }
    bool seenPrev = false;
    bool seenInfo = false;
    for (int tokens = 0; tokens < 4096; ++tokens) {
        const T::Token key = next();
        if (key.getType() == T::tt_dict_close) {
            // No /Encrypt, so the newest must have none either.
            if (encrypt_ != "null") {
                throw Unsure("revisions that disagree on /Encrypt");
            }
            return true;
        }
        const std::string& name = key.getValue();
        // A name spelled with # escapes, or a key given twice, is left to the full parser.
        if (key.getType() != T::tt_name || name.find('#') != std::string::npos ||
            name == "/Encrypt" || (name == "/Prev" && seenPrev) || (name == "/Info" && seenInfo)) {
            return false;
        }
        if (name == "/XRefStm") {
            throw Unsure("a hybrid-reference file");
        }
        const T::Token value = next();
        // /Prev must be a bare integer: "/Prev 1234" is taken, while "/Prev 12 0 R" falls back.
        // /Info must be a reference with a positive object number, or null.
        if (name == "/Prev" || name == "/Info") {
            const bool isNumber = value.getType() == T::tt_integer;
            const QPDFObjGen ref = isNumber ? reference(value) : QPDFObjGen(-1, 0);
            if (name == "/Prev") {
                if (!isNumber || ref.getObj() != -1) {
                    return false;
                }
                section.prev = std::strtoll(value.getValue().c_str(), nullptr, 10);
                seenPrev = true;
            } else {
                if (ref.getObj() > 0) {
                    section.info = ref;
                } else if (value.getType() != T::tt_null) {
                    return false;
                }
                seenInfo = true;
            }
            continue;
        }
        // Any other value is skipped whole, arrays and dictionaries in it too.
        int depth = 0;
        for (T::Token t = value;; t = next()) {
            switch (t.getType()) {
                case T::tt_integer:
                    reference(t);
                    break;
                case T::tt_array_open:
                case T::tt_dict_open:
                    ++depth;
                    break;
                case T::tt_array_close:
                case T::tt_dict_close:
                    --depth;
                    break;
                case T::tt_bad:
                case T::tt_eof:
                case T::tt_brace_open:
                case T::tt_brace_close:
                    return false;
                default:
                    break;
            }
            // `tokens` is the outer loop's counter, so nested values spend the same budget.
            if (depth < 0 || ++tokens > 4096) {
                return false;
            }
            if (depth == 0) {
                break;
            }
        }
    }
    // The budget ran out before ">>".
    return false;
}

// Reads a cross-reference stream object at `at`, accepting any object number. It checks /Type
// /XRef, /W, /Size and /Index, decodes the data, and unpacks each row into an Entry.
XrefChain::Section XrefChain::readStream(long long at, long long room) const {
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
        // Each width is 0 to 8 bytes, so a field fits in 64 bits.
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
        // Without /Index there is one subsection, objects 0 to /Size - 1.
        index = {0, size.getIntValue()};
    }
    // Bytes per entry: /W [1 3 1] gives 5.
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
    if (declared > 0 && (row == 0 || declared > room)) {
        throw Unsure("a cross-reference stream declaring entries it does not hold");
    }
    // The decoded size is bounded by the table plus 4096 bytes. For example, 1000 entries of /W [1
    // 3 1] allow 5000 + 4096 = 9096 bytes; bytes past the table are ignored.
    const std::string data = decodedTable(raw, size_t(declared * row) + 4096);
    if (static_cast<long long>(data.size()) < declared * row) {
        throw Unsure("a cross-reference stream shorter than its /Index");
    }
    section.entries.resize(size_t(declared));
    Entry* out = section.entries.data();
    const auto* in = reinterpret_cast<const unsigned char*>(data.data());
    // Reads `width` bytes big-endian. A width of 0 reads nothing and gives 0.
    auto field = [&in](int width) {
        long long value = 0;
        for (int b = 0; b < width; ++b) {
            value = (value << 8) | *in++;
        }
        return value;
    };
    // Subsections are unpacked in /Index order, so `out` walks the entries in the order the data
    // stores them.
    for (size_t i = 0; i + 1 < index.size(); i += 2) {
        for (long long n = 0; n < index[i + 1]; ++n, ++out) {
            out->object = int(index[i] + n);
            // A zero-width type field means every entry is type 1.
            out->type = widths[0] ? int(field(widths[0])) : 1;
            out->field1 = field(widths[1]);
            out->field2 = field(widths[2]);
        }
    }
    return section;
}

// Parses one object at `offset` with pdf_ as its document, so references in it become pdf_'s
// indirect objects. `end` gets the position just after the object. Any parse exception becomes
// Unsure.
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

// Reads "N G obj" at `at` and returns the offset just past "obj". With `object` at -1 any N is
// accepted. `og` receives N and G even when the check then throws.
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

// Parses a stream object's dictionary and finds its data. One end-of-line after "stream" is
// skipped: CR LF, LF or a lone CR. An indirect /Length is read through this chain's own object().
// With checkLength false, an unreadable or out-of-range length gives length -1 instead of
// throwing, and endstream is not checked.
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
    // The length must fit in the bytes that follow the data's start.
    if (!length.isInteger() || length.getIntValue() < 0 || length.getIntValue() > size_ - at) {
        if (!checkLength) {
            raw.length = -1;
            return raw;
        }
        throw Unsure("a stream with a bad /Length");
    }
    raw.length = length.getIntValue();
    long long end = at + raw.length;
    // White space between the data and "endstream" is allowed.
    skipSpace(end);
    if (checkLength && !startsWith(end, "endstream")) {
        throw Unsure("a stream whose /Length does not end at endstream");
    }
    return raw;
}

// Copies a stream's raw bytes and filters into a separate empty QPDF, decrypting them first when a
// cipher is set. qpdf can then decode them without adding objects to pdf_. scratch_ is made on
// first use and reused for every stream.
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
        // A missing filter or parameter is passed as a new null.
        stream.replaceStreamData(data, filter.isNull() ? QPDFObjectHandle::newNull() : filter,
                                 parms.isNull() ? QPDFObjectHandle::newNull() : parms);
        return stream;
    } catch (const std::exception& e) {
        throw Unsure(std::string("a stream whose filters cannot be read: ") + e.what());
    }
}

// A limit of 0 means 32 MiB plus 16 bytes per byte of file: a 1 MiB file may decode to 48 MiB.
// Only data qpdf reports as decoded is returned. An overrun of the sink's bound, or any decoding
// error, becomes Unsure.
std::string XrefChain::decoded(const RawStream& raw, size_t limit, size_t expected) const {
    QPDFObjectHandle stream = detached(raw);
    BoundedSink sink(limit ? limit : (size_t(32) << 20) + 16 * size_t(size_));
    // `expected` follows what the file declares: a lying /Index or /Size is not to size an
    // allocation beyond any real table's (8 M entries of the widest rows).
    sink.text.reserve(std::min(expected, size_t(192) << 20));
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

// Fast path for the usual encoding of these tables: Flate with PNG predictors 10 to 15, one colour
// and 8 bits. The data is inflated by qpdf without /DecodeParms, and prediction is undone by
// unpredicted(). Any other encoding gets qpdf's own full decode. One-item filter and parameter
// arrays are unwrapped first.
std::string XrefChain::decodedTable(const RawStream& raw, size_t limit) const {
    QPDFObjectHandle dict = raw.dict;
    QPDFObjectHandle filter = dict.getKey("/Filter");
    if (filter.isArray() && filter.getArrayNItems() == 1) {
        filter = filter.getArrayItem(0);
    }
    QPDFObjectHandle parms = dict.getKey("/DecodeParms");
    if (parms.isArray() && parms.getArrayNItems() == 1) {
        parms = parms.getArrayItem(0);
    }
    if (!filter.isNameAndEquals("/FlateDecode") || !parms.isDictionary()) {
        return decoded(raw, limit, limit);
    }
    // An absent key gives the default. A non-integer gives -1, which fails the checks below.
    auto value = [&](const char* key, long long absent) {
        QPDFObjectHandle v = parms.getKey(key);
        return v.isNull() ? absent : v.isInteger() ? v.getIntValue() : -1;
    };
    const long long predictor = value("/Predictor", 1);
    const long long columns = value("/Columns", 1);
    if (predictor < 10 || predictor > 15 || value("/Colors", 1) != 1 ||
        value("/BitsPerComponent", 8) != 8 || columns < 1 || columns > (1 << 16)) {
        return decoded(raw, limit, limit);
    }
    RawStream inflate = raw;
    inflate.dict = dict.shallowCopy();
    inflate.dict.removeKey("/DecodeParms");
    // Predicted data holds one more byte per row of `columns`. For example, a limit of 9096 with
    // /Columns 5 allows 9096 + 1819 + 1 = 10916 inflated bytes.
    const size_t stored = limit + limit / size_t(columns) + 1;
    std::string data = decoded(inflate, stored, stored);
    // Data that is no whole number of rows goes back to qpdf, which decodes it with its predictor.
    return unpredicted(data, size_t(columns)) ? data : decoded(raw, limit);
}

// Decodes an object stream and reads its header, /N pairs of "number offset" before /First.
// Offsets count from /First, must not decrease, and must lie within the data. Each pair's 0 is a
// placeholder that the following offset fills.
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
        // input->tell() > start rejects a header token that ends past /First.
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

// Resolves an object from the entry current() gives. A type 1 entry is parsed at its offset when
// the generation matches, with its strings decrypted. A type 2 entry is found in its object
// stream, which must itself be a type 1 entry, and requires generation 0. Each object stream is
// decoded once and cached by offset in objectStreams_.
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
        // streamAt also checks that the object at the container's offset carries the container's
        // number.
        cached =
            objectStreams_
                .emplace(container.field1, objectStream(streamAt(container.field1, int(e.field1))))
                .first;
    }
    const ObjectStream& stream = cached->second;
    // A linear search of the stream's header, in header order.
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

// Gives the object's entry as of `section`: the listing in that section or in the nearest older
// one, where older sections have higher indices. An object not listed there or earlier gives an
// Entry with its number and zeros.
XrefChain::Entry XrefChain::at(size_t section, int object) const {
    // Newest first: the first at or after `section`.
    const auto [begin, end] = listed(object);
    const Listed* it = std::lower_bound(
        begin, end, section, [](const Listed& item, size_t k) { return item.section < k; });
    return it != end ? entry(*it) : Entry{object, 0, 0, 0};
}

// Listings are sorted newest first, so the first of each object is its current entry. Only type 1
// entries contribute a file offset, and a set merges repeated offsets.
std::set<long long> XrefChain::currentOffsets() const {
    std::set<long long> offsets;
    for (size_t i = 0; i < byObject_.size(); ++i) {
        if (i == 0 || byObject_[i].object != byObject_[i - 1].object) {
            if (const Entry& e = entry(byObject_[i]); e.type == 1) {
                offsets.insert(e.field1);
            }
        }
    }
    return offsets;
}

// One current entry per object, in object order, whatever its type.
std::vector<XrefChain::Entry> XrefChain::currentEntries() const {
    std::vector<Entry> entries;
    for (size_t i = 0; i < byObject_.size(); ++i) {
        if (i == 0 || byObject_[i].object != byObject_[i - 1].object) {
            entries.push_back(entry(byObject_[i]));
        }
    }
    return entries;
}

// Every listing of the object, newest first.
std::vector<XrefChain::Entry> XrefChain::history(int object) const {
    std::vector<Entry> all;
    const auto [begin, end] = listed(object);
    for (const Listed* it = begin; it != end; ++it) {
        all.push_back(entry(*it));
    }
    return all;
}

// Returns the offset just past the object at `offset`: the end of its parsed value or, for a
// stream, just past "endstream". Any "endobj" that follows is not included.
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

// True when the key is present with a value that is not null, or with an indirect reference, which
// is not resolved.
bool XrefChain::has(QPDFObjectHandle dict, const std::string& key) {
    auto items = dict.getDictAsMap();
    auto it = items.find(key);
    return it != items.end() && (it->second.isIndirect() || !it->second.isNull());
}

// Text for comparing objects. References stay "N G R" without being read. Arrays and dictionaries
// are written recursively, and dictionary entries with null values are dropped. getDictAsMap
// orders the keys, so << /V 2 /Filter /Standard >> and its reordering both give "<< /Filter
// /Standard /V 2 >>".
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
