// SPDX-License-Identifier: GPL-3.0-or-later
#include "AppendUpdate.h"

#include "InfoUpdate.h"
#include "PdfInput.h"
#include "SafeOutput.h"
#include "ToolkitError.h"
#include "XmpUpdate.h"

#include <qpdf/Buffer.hh>
#include <qpdf/BufferInputSource.hh>
#include <qpdf/Pl_Flate.hh>
#include <qpdf/Pl_String.hh>
#include <qpdf/QPDFTokenizer.hh>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>

namespace {

using Unsure = XrefChain::Unsure;

constexpr int kMaxTokens = 1000000;
// Blanks nearer than this to the one before are written together, up to a window this large.
constexpr long long kNearBlanks = 4096;
constexpr long long kBlankWindow = 1 << 20;
// zlib's levels, for Pl_Flate: its fastest, and its default.
constexpr int kFastestDeflate = 1;
constexpr int kDefaultDeflate = -1;
// Far beyond any real XMP packet.
constexpr long long kMaxPacket = 64 << 20;

std::string deflated(const std::string& data) {
    // The fastest level: an object stream comes out a little larger, in less than half the time.
    // The level is libqpdf's for every stream, so the full rewrite's is set back after.
    struct FastestLevel {
        FastestLevel() { Pl_Flate::setCompressionLevel(kFastestDeflate); }
        ~FastestLevel() { Pl_Flate::setCompressionLevel(kDefaultDeflate); }
    } level;
    std::string out;
    Pl_String sink("object stream", nullptr, out);
    Pl_Flate flate("object stream", &sink, Pl_Flate::a_deflate);
    flate.write(reinterpret_cast<const unsigned char*>(data.data()), data.size());
    flate.finish();
    return out;
}

// "N G obj" with `dict` and `data`, whose length it states.
std::string streamObject(int object, long long generation, QPDFObjectHandle dict,
                         const std::string& data) {
    dict.replaceKey("/Length", QPDFObjectHandle::newInteger(static_cast<long long>(data.size())));
    return std::to_string(object) + " " + std::to_string(generation) + " obj\n" +
           XrefChain::serialized(dict) + "\nstream\n" + data + "\nendstream\nendobj\n";
}

[[noreturn]] void writeFailed(const std::string& target, int error) {
    throw ToolkitError("cannot write " + target + ": " + std::strerror(error));
}

void writeAt(int fd, const char* data, size_t size, long long at, const std::string& target) {
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, data, size, at);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            writeFailed(target, n < 0 ? errno : ENOSPC);
        }
        data += n;
        size -= size_t(n);
        at += n;
    }
}

}  // namespace

bool AppendUpdate::verified(const std::string& path, const std::vector<InfoFile::Field>& fields,
                            const std::string& target) {
    // The input's reading ends before this returns, whatever happens: the process may end
    // right after, and it reads the mapped input.
    struct Settled {
        AppendUpdate& update;
        ~Settled() { update.settle(); }
    } settled{*this};
    // The plan's own reading of the file is done with: the check's tables reuse its memory,
    // where fresh pages cost more to fault in than the check takes to walk them.
    blanks_.reset();
    scan_.reset();
    chain_.reset();
    try {
        // One reading of the output for both checks; never freed, as the process ends soon.
        AppendCheck& check =
            *new AppendCheck(path, password_, cipher_ ? cipher_->key() : std::string(),
                             cipher_ ? cipher_->keySource() : std::string());
        // The bytes and the output's table first: the tables are then walked beside, once the
        // input is read, while the output is read back here.
        check.prepare(data_, size_, change_);
        tellPrepared(check.prepared() ? &check : nullptr);
        // Its page count, which the output's must be, is compared after.
        const long long pages = PdfInput::claimedPageCount(check.output());
        InfoUpdate::verify(check.output(), fields, pages, cipher_ != nullptr, target,
                           writtenPacket_);
        check.readWritten();
        // Read here for a small file, with the key where it can be checked, as beside.
        AppendCheck::Input input =
            input_.valid()
                ? input_.get()
                : AppendCheck::readInput(data_, change_.end, password_,
                                         cipher_ && cipher_->keyCheckable() ? cipher_->key() : "");
        // No page count at all: the full rewrite refuses such a file.
        if (input.pages < 0 || input.pages != pages) {
            return false;
        }
        return !check.problem(data_, size_, change_, false, &input);
    } catch (const std::exception&) {
        return false;
    }
}

bool AppendUpdate::disabled() {
    const char* value = std::getenv("QUILLSET_PDFTK_FULL_REWRITE");
    return value && *value && std::strcmp(value, "0") != 0;
}

AppendUpdate::AppendUpdate(const std::string& path, const std::string& password)
    : password_(password) {
    try {
        try {
            plan(path);
        } catch (...) {
            // No destructor runs for an object whose constructor throws.
            release();
            throw;
        }
    } catch (const Unsure&) {
        throw;
    } catch (const std::bad_alloc&) {
        // Its memory follows the file's bytes: out of it, the full rewrite would need more.
        throw ToolkitError("not enough memory to read " + path);
    } catch (const std::exception& e) {
        // libqpdf's own complaints about the input, too, mean: not sure.
        throw Unsure(e.what());
    }
}

void AppendUpdate::plan(const std::string& path) {
    refs_.setSuppressWarnings(true);
    // O_NONBLOCK: a named pipe in place of the file must not hold the run up.
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat st;
    if (fd_ < 0 || ::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0) {
        throw Unsure("not a regular file");
    }
    size_ = st.st_size;
    void* map = ::mmap(nullptr, size_t(size_), PROT_READ, MAP_PRIVATE, fd_, 0);
    if (map == MAP_FAILED) {
        throw Unsure("cannot be mapped");
    }
    data_ = static_cast<const char*>(map);
    // Without encryption there is no key to wait for: the input's reading, the longest part of
    // the check, begins at once.
    if (!XrefChain::mayBeEncrypted(data_, size_)) {
        readInputBeside();
    }
    chain_ = std::make_unique<XrefChain>(refs_, data_, size_);

    QPDFObjectHandle trailer = chain_->sections().front().trailer;
    QPDFObjectHandle size = trailer.getKey("/Size");
    QPDFObjectHandle rootRef = trailer.getKey("/Root");
    if (!size.isInteger() || !rootRef.isIndirect()) {
        throw Unsure("a trailer without /Size or /Root");
    }
    trailerSize_ = size.getIntValue();
    if (trailerSize_ < 1 || trailerSize_ > (1 << 30)) {
        throw Unsure("a /Size out of range");
    }
    // New objects take numbers from /Size on, so none may be in use there.
    for (const XrefChain::Section& section : chain_->sections()) {
        for (const XrefChain::Entry& e : section.entries) {
            if (e.object >= trailerSize_ && e.type != 0) {
                throw Unsure("objects numbered beyond /Size");
            }
        }
    }
    if (XrefChain::has(trailer, "/Encrypt")) {
        planCipher(trailer, rootRef, path);
    }
    // Begun once the key is known, which an AES-256 input is read with rather than hashing the
    // password a second time (4 hashes, 5 ms). The rest of the plan still takes longer.
    if (!input_.valid()) {
        readInputBeside();
    }
    // The full rewrite refuses a document without a page tree; so does this path, as far as it
    // can tell without loading the pages. Their /Count, which the written file is checked
    // against, comes from the check's own reading of the input: parsed here too, a root node's
    // thousands of /Kids cost more than the rest of the plan.
    QPDFObjectHandle root = chain_->object(rootRef.getObjGen());
    QPDFObjectHandle pagesRef = root.isDictionary() ? root.getKey("/Pages") : root;
    if (!pagesRef.isIndirect() || chain_->current(pagesRef.getObjectID()).type == 0) {
        throw Unsure("no usable page tree");
    }
    if (XrefChain::has(root, "/Metadata")) {
        planMetadata(root.getKey("/Metadata"));
    }
    pieceInfo_ = XrefChain::has(root, "/PieceInfo");
    // PDF/A-4 may want no /Info at all: the old one is freed, and a new one, if any, appended.
    const bool infoMayGo = metadata_ && XmpUpdate::pdfaPart(metadata_->packet) == 4;
    QPDFObjectHandle infoRef = trailer.getKey("/Info");
    if (infoRef.isIndirect()) {
        infoAt_ = infoRef.getObjGen();
        info_ = chain_->object(infoAt_);
        if (!info_.isDictionary()) {
            throw Unsure("an /Info that is not a dictionary");
        }
        for (auto& [key, value] : info_.getDictAsMap()) {
            if (value.isIndirect()) {
                throw Unsure("an /Info value kept in an object of its own");
            }
        }
    } else if (infoRef.isNull()) {
        infoAt_ = QPDFObjGen(int(trailerSize_), 0);
    } else {
        throw Unsure("a direct /Info");
    }
    nextObject_ = int(trailerSize_);
    if (cipher_ || infoMayGo) {
        // Always a fresh number: the old /Info is freed and blanked like any dead one.
        infoAt_ = QPDFObjGen(fresh(), 0);
    }

    scan_ = std::make_unique<FileScan>(*chain_);
    blanks_ = std::make_unique<BlankPlan>(*chain_, *scan_);
    const XrefChain::Entry infoNow = chain_->current(infoAt_.getObj());
    if (info_.isInitialized() && infoNow.type == 1) {
        blanks_->replace(infoNow.field1);
    }
    if ((cipher_ || infoMayGo) && info_.isInitialized()) {
        // The /Info replaced is dead, as on a plain file, where the new one takes its number:
        // freed without searching the file for other references to it.
        const QPDFObjGen was = trailer.getKey("/Info").getObjGen();
        const XrefChain::Entry e = chain_->current(was.getObj());
        if (e.type == 1) {
            free(was, e.field1);
        } else {
            change_.freed.insert(was.getObj());
            freed_[was.getObj()] = 0;
        }
    }
    planOldInfo();
    planOldPackets();
}

void AppendUpdate::planOldInfo() {
    // The /Info each revision used, as it was then: only those objects are blanked, since an
    // object number can be used again for something else.
    std::map<long long, QPDFObjGen> plain;         // offset -> object
    std::map<int, std::set<int>> inObjectStreams;  // stream -> objects in its newest revision
    std::set<QPDFObjGen> infos;                    // every object named as an /Info
    const auto& sections = chain_->sections();
    for (size_t k = 0; k < sections.size(); ++k) {
        const QPDFObjGen old = sections[k].info;
        if (old.getObj() == 0) {
            continue;
        }
        const XrefChain::Entry e = chain_->at(k, old.getObj());
        if (e.field2 != old.getGen() && e.type != 2) {
            throw Unsure("an /Info of another generation than its object");
        }
        if (e.type == 1) {
            plain.emplace(e.field1, old);
        } else if (e.type == 2) {
            const int stream = int(e.field1);
            const XrefChain::Entry then = chain_->at(k, stream);
            const XrefChain::Entry now = chain_->current(stream);
            std::set<int>& objects = inObjectStreams[stream];
            const XrefChain::Entry listed = chain_->current(e.object);
            // A copy the stream still lists is the newest revision's object: seen to below.
            if (then.type == 1 && now.type == 1 && then.field1 == now.field1 &&
                (listed.type != 2 || listed.field1 != e.field1 || e.object == infoAt_.getObj())) {
                objects.insert(e.object);
            }
        }
        infos.insert(old);
    }
    // An object that was an /Info, still listed but referred to by nothing, may hold old values
    // wherever the newest revision keeps it: it is freed (and so left out of its object stream).
    for (const QPDFObjGen& og : infos) {
        const XrefChain::Entry now = chain_->current(og.getObj());
        if (og.getObj() == infoAt_.getObj()) {
            continue;
        }
        if (now.type == 1 && now.field2 == og.getGen()) {
            plain.emplace(now.field1, og);
        } else if (now.type == 2 && og.getGen() == 0 &&
                   (freed_.count(og.getObj()) || !referenced(og))) {
            inObjectStreams[int(now.field1)].insert(og.getObj());
            change_.freed.insert(og.getObj());
            freed_[og.getObj()] = 0;
        }
    }
    for (const auto& [stream, objects] : inObjectStreams) {
        rewriteObjectStream(stream, objects);
    }

    // Revisions off the /Prev chain: a forward scan finds their trailers and cross-reference
    // streams, and every dead definition of the /Info they name is blanked.
    std::set<long long> chained;
    for (const XrefChain::Section& section : sections) {
        chained.insert(section.stream ? section.offset : section.trailerAt);
    }
    std::set<QPDFObjGen> offChain;
    auto named = [&](QPDFObjectHandle dict) {
        QPDFObjectHandle ref = dict.isDictionary() ? dict.getKey("/Info") : dict;
        if (ref.isIndirect()) {
            offChain.insert(ref.getObjGen());
        }
    };
    for (long long at : scan_->trailers()) {
        if (!chained.count(at) && at < chain_->startxref()) {
            try {
                named(chain_->valueAt(at + 7));
            } catch (const Unsure&) {
                // Not a trailer after all: a word in some text.
            }
        }
    }
    for (const FileScan::Header& h : scan_->holding("/XRef")) {
        if (!chained.count(h.offset) && h.offset < chain_->startxref()) {
            try {
                QPDFObjectHandle dict = chain_->objectAt(h.offset, h.object);
                if (dict.getKey("/Type").isNameAndEquals("/XRef")) {
                    named(dict);
                }
            } catch (const Unsure&) {
            }
        }
    }
    std::multimap<QPDFObjGen, long long> headers;
    for (const FileScan::Header& h : scan_->headers()) {
        if (!offChain.empty() && h.offset < chain_->startxref()) {
            headers.emplace(QPDFObjGen(h.object, h.generation), h.offset);
        }
    }
    for (const QPDFObjGen& og : offChain) {
        const auto [begin, end] = headers.equal_range(og);
        for (auto it = begin; it != end; ++it) {
            plain.emplace(it->second, og);
        }
        if (begin == end) {
            throw Unsure("an earlier revision's /Info that is not in an object of its own");
        }
    }

    auto file = std::make_shared<BufferInputSource>(
        "input",
        new Buffer(reinterpret_cast<unsigned char*>(const_cast<char*>(data_)), size_t(size_)),
        true);
    for (const auto& [offset, og] : plain) {
        // Still listed and referred to, the object is content now (an annotation took its
        // number and bytes); listed and referred to by nothing, it is freed.
        if (blanks_->live(offset)) {
            if (referenced(og)) {
                continue;
            }
            free(og, offset);
        }
        for (const Range& r : stringsIn(file, offset, size_, -2)) {
            blanks_->add(offset, r);
        }
    }
}

void AppendUpdate::planOldPackets() {
    // Earlier revisions of a packet are dead data that may hold earlier values, whatever their
    // number and whether or not the catalog still has XMP: blanked whether or not this update
    // changes the packet, as the full rewrite drops them.
    for (const FileScan::Header& h : scan_->holding("/XML")) {
        const QPDFObjGen og(h.object, h.generation);
        if (h.offset >= chain_->startxref() || (metadata_ && h.offset == metadata_->offset) ||
            (blanks_->live(h.offset) && referenced(og))) {
            continue;
        }
        XrefChain::RawStream raw;
        try {
            raw = chain_->streamAt(h.offset, h.object, false);
        } catch (const Unsure&) {
            continue;  // not a stream: no packet
        }
        if (raw.dict.getKey("/Subtype").isNameAndEquals("/XML") &&
            (raw.dict.getKey("/Type").isNameAndEquals("/Metadata") ||
             (metadata_ && metadata_->object == h.object))) {
            if (blanks_->live(h.offset)) {
                free(og, h.offset);
            }
            blanks_->addStreamData(h.offset, raw.dataOffset, raw.length);
        }
    }
}

bool AppendUpdate::referenced(QPDFObjGen object) {
    if (!referenced_) {
        referenced_.emplace();
        // Left out: dead objects, trailers and cross-reference streams, which only name objects.
        std::vector<Range> skip;
        for (const FileScan::Header& h : scan_->headers()) {
            if (!blanks_->live(h.offset)) {
                skip.emplace_back(h.offset, scan_->next(h.offset));
            }
        }
        for (long long at : scan_->trailers()) {
            skip.emplace_back(at, scan_->next(at));
        }
        for (const XrefChain::Section& section : chain_->sections()) {
            skip.emplace_back(section.offset, scan_->next(section.offset));
        }
        skip.emplace_back(chain_->startxref(), size_);
        std::sort(skip.begin(), skip.end());
        long long at = 0;
        for (const auto& [begin, end] : skip) {
            if (begin > at) {
                FileScan::references(data_ + at, begin - at, *referenced_);
            }
            at = std::max(at, end);
        }
        std::set<long long> containers;
        for (const XrefChain::Entry& e : chain_->currentEntries()) {
            if (e.type == 2) {
                containers.insert(e.field1);
            }
        }
        for (long long stream : containers) {
            const XrefChain::Entry e = chain_->current(int(stream));
            if (e.type != 1) {
                throw Unsure("an object stream that is not there");
            }
            const std::string data =
                chain_->objectStream(chain_->streamAt(e.field1, int(stream))).data;
            FileScan::references(data.data(), static_cast<long long>(data.size()), *referenced_);
        }
    }
    return referenced_->count({object.getObj(), object.getGen()}) != 0;
}

void AppendUpdate::free(QPDFObjGen object, long long offset) {
    const XrefChain::Entry e = chain_->current(object.getObj());
    if (e.type != 1 || e.field1 != offset || e.field2 != object.getGen()) {
        throw Unsure("a header that is not the object listed there");
    }
    blanks_->replace(offset);
    change_.freed.insert(object.getObj());
    freed_[object.getObj()] = object.getGen();
}

void AppendUpdate::tellPrepared(const AppendCheck* check) {
    if (!preparedTold_) {
        preparedTold_ = true;
        prepared_.set_value(check);
    }
}

void AppendUpdate::settle() {
    tellPrepared(nullptr);
    if (input_.valid()) {
        input_.wait();
    }
}

void AppendUpdate::release() {
    settle();
    if (data_) {
        ::munmap(const_cast<char*>(data_), size_t(size_));
        data_ = nullptr;
    }
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

AppendUpdate::~AppendUpdate() {
    release();
}

std::vector<AppendUpdate::Range> AppendUpdate::stringsIn(const std::shared_ptr<InputSource>& input,
                                                         long long from, long long to, int object) {
    const bool header = object != -1;
    std::vector<Range> strings;
    input->seek(from, SEEK_SET);
    QPDFTokenizer tokenizer;
    tokenizer.allowEOF();
    for (int i = 0; i < kMaxTokens; ++i) {
        if (!header && input->tell() >= to) {
            return strings;
        }
        const QPDFTokenizer::Token token = tokenizer.readToken(input, "info", true);
        if (header && i == 0 &&
            (token.getType() != QPDFTokenizer::tt_integer ||
             (object >= 0 && token.getValue() != std::to_string(object)))) {
            throw Unsure("an object is not where the cross-reference data says");
        }
        switch (token.getType()) {
            case QPDFTokenizer::tt_string:
                strings.emplace_back(input->getLastOffset() + 1, input->tell() - 1);
                break;
            case QPDFTokenizer::tt_word:
                if (header && token.getValue() == "endobj") {
                    return strings;
                }
                if (token.getValue() == "R" || token.getValue() == "stream") {
                    throw Unsure("an /Info with references or data of its own");
                }
                if (header && i == 2 && token.getValue() == "obj") {
                    break;
                }
                throw Unsure("an /Info with an unexpected keyword");
            case QPDFTokenizer::tt_eof:
                if (!header) {
                    return strings;
                }
                [[fallthrough]];
            case QPDFTokenizer::tt_bad:
                throw Unsure("an /Info that cannot be read");
            default:
                break;
        }
    }
    throw Unsure("an /Info too long to be sure of");
}

void AppendUpdate::planCipher(QPDFObjectHandle trailer, QPDFObjectHandle rootRef,
                              const std::string& path) {
    QPDFObjectHandle encrypt = trailer.getKey("/Encrypt");
    if (encrypt.isIndirect()) {
        if (chain_->current(encrypt.getObjectID()).type != 1) {
            throw Unsure("an /Encrypt dictionary inside an object stream");
        }
        encrypt = chain_->object(encrypt.getObjGen());
    }
    cipher_ = std::make_unique<ObjectCipher>(encrypt, trailer.getKey("/ID"), password_, path);
    chain_->setCipher(cipher_.get());
    rootAt_ = rootRef.getObjGen();
    root_ = chain_->object(rootAt_);
}

std::string AppendUpdate::dictionaryObject(QPDFObjGen og, QPDFObjectHandle dict,
                                           const std::string& entry) const {
    if (!entry.empty()) {
        // A reference set into a parsed dictionary would read as null there, and be dropped.
        dict = dict.shallowCopy();
        dict.removeKey(entry.substr(0, entry.find(' ')));
    }
    std::string text = XrefChain::serialized(cipher_ ? cipher_->encryptedStrings(dict, og) : dict);
    if (!entry.empty()) {
        text.insert(text.size() - 2, entry + " ");
    }
    return og.unparse(' ') + " obj\n" + text + "\nendobj\n";
}

int AppendUpdate::appendedGeneration(int object) {
    const XrefChain::Entry now = chain_->current(object);
    if (!cipher_) {
        return int(now.field2);
    }
    if (now.type != 1 || now.field2 >= 65535) {
        throw Unsure("an object whose generation cannot grow");
    }
    return generations_[object] = int(now.field2) + 1;
}

void AppendUpdate::rewriteObjectStream(int stream, const std::set<int>& infoObjects) {
    const XrefChain::Entry now = chain_->current(stream);
    std::set<long long> done;
    for (const XrefChain::Entry& e : chain_->history(stream)) {
        if (e.type != 1 || !done.insert(e.field1).second) {
            continue;
        }
        XrefChain::RawStream raw = chain_->streamAt(e.field1, stream);
        const bool newest = now.type == 1 && now.field1 == e.field1;
        if (newest && infoObjects.empty()) {
            continue;
        }
        // An older revision is dead data, and so is the newest once appended again.
        if (newest) {
            blanks_->replace(e.field1);
        }
        if (!blanks_->live(e.field1)) {
            blanks_->addStreamData(e.field1, raw.dataOffset, raw.length);
        }
        if (!newest) {
            continue;
        }
        XrefChain::ObjectStream objects = chain_->objectStream(raw);
        std::string& data = objects.data;
        auto input = std::make_shared<BufferInputSource>("object stream", data);
        const auto& list = objects.objects;
        for (size_t i = 0; i < list.size(); ++i) {
            if (!infoObjects.count(list[i].first)) {
                continue;
            }
            const long long to =
                i + 1 < list.size() ? list[i + 1].second : static_cast<long long>(data.size());
            for (const auto& [b, end] : stringsIn(input, list[i].second, to, -1)) {
                std::fill(data.begin() + b, data.begin() + end, ' ');
            }
        }
        // An object stream's generation is always 0, and an RC4 key must never encrypt two
        // texts: in an encrypted file the copy takes a fresh number, the objects it holds move
        // along, and the original is freed.
        const int copy = cipher_ ? fresh() : stream;
        // Objects freed leave the stream: a stream listing a free object is damaged.
        std::string header;
        std::string bodies;
        for (size_t i = 0; i < list.size(); ++i) {
            const long long to =
                i + 1 < list.size() ? list[i + 1].second : static_cast<long long>(data.size());
            if (!freed_.count(list[i].first)) {
                const XrefChain::Entry listed = chain_->current(list[i].first);
                if (copy != stream && listed.type == 2 && listed.field1 == stream) {
                    const long long index = std::count(header.begin(), header.end(), ' ') / 2;
                    moved_[list[i].first] = {list[i].first, 2, copy, index};
                    change_.moved.insert(list[i].first);
                }
                header += std::to_string(list[i].first) + " " + std::to_string(bodies.size()) + " ";
                bodies += data.substr(size_t(list[i].second), size_t(to - list[i].second)) + "\n";
            }
        }
        QPDFObjectHandle dict = raw.dict.shallowCopy();
        for (const char* key : {"/DecodeParms", "/DL"}) {
            dict.removeKey(key);
        }
        dict.replaceKey("/Filter", QPDFObjectHandle::newName("/FlateDecode"));
        dict.replaceKey("/N", QPDFObjectHandle::newInteger(static_cast<long long>(
                                  std::count(header.begin(), header.end(), ' ') / 2)));
        dict.replaceKey("/First",
                        QPDFObjectHandle::newInteger(static_cast<long long>(header.size())));
        std::string packed = deflated(header + bodies);
        if (cipher_) {
            if (!chain_->sections().front().stream || moved_.size() > 65535) {
                throw Unsure("object streams this path cannot list");
            }
            packed = cipher_->encryptedStream(packed, dict, QPDFObjGen(copy, 0));
            free(QPDFObjGen(stream, int(now.field2)), e.field1);
        }
        streams_.emplace_back(copy, streamObject(copy, now.field2, dict, packed));
    }
}

void AppendUpdate::planMetadata(QPDFObjectHandle ref) {
    const XrefChain::Entry now =
        ref.isIndirect() ? chain_->current(ref.getObjectID()) : XrefChain::Entry{};
    if (now.type != 1 || now.field2 != ref.getGeneration()) {
        throw Unsure("/Metadata that is not a stream object of its own");
    }
    Metadata m;
    m.object = ref.getObjectID();
    m.raw = chain_->streamAt(now.field1, m.object);
    for (const char* key : {"/F", "/FFilter", "/FDecodeParms"}) {
        if (XrefChain::has(m.raw.dict, key)) {
            throw Unsure("XMP kept in a file of its own");
        }
    }
    if (m.raw.length > kMaxPacket) {
        throw Unsure("an XMP stream too large");
    }
    m.unfiltered = !XrefChain::has(m.raw.dict, "/Filter") && !cipher_;
    std::optional<std::string> packet =
        m.unfiltered ? std::string(data_ + m.raw.dataOffset, size_t(m.raw.length))
                     : XmpUpdate::packetOf(chain_->detached(m.raw));
    if (!packet) {
        throw Unsure("an XMP stream that cannot be decoded");
    }
    m.packet = std::move(*packet);

    m.offset = now.field1;
    metadata_ = std::move(m);
}

std::string AppendUpdate::tail(const std::vector<std::pair<int, std::string>>& objects,
                               QPDFObjectHandle info, long long at) {
    std::string out = data_[size_ - 1] == '\n' || data_[size_ - 1] == '\r' ? "" : "\n";
    // object -> type (0 free, 1 here, 2 in an object stream), offset or stream, generation or
    // index
    std::map<int, XrefChain::Entry> written = moved_;
    for (const auto& [object, body] : objects) {
        change_.replaced.insert(object);
        const XrefChain::Entry now = chain_->current(object);
        const auto bumped = generations_.find(object);
        written[object] = {object, 1, at + static_cast<long long>(out.size()),
                           bumped != generations_.end() ? bumped->second
                           : now.type == 1              ? now.field2
                                                        : 0};
        out += body;
    }
    const bool withInfo = infoWritten(info);
    if (withInfo) {
        change_.replaced.insert(infoAt_.getObj());
        written[infoAt_.getObj()] = {infoAt_.getObj(), 1, at + static_cast<long long>(out.size()),
                                     infoAt_.getGen()};
        out += dictionaryObject(infoAt_, info);
    }
    for (const auto& [object, generation] : freed_) {
        written.emplace(object, XrefChain::Entry{object, 0, 0, generation + 1});
    }

    XrefChain::Section newest = chain_->sections().front();
    // Nothing listed fails the read-back, and the full rewrite takes over.
    long long size = std::max(trailerSize_, written.empty() ? 0LL : written.rbegin()->first + 1LL);
    const long long xref = at + static_cast<long long>(out.size());
    std::string entries = (withInfo ? " /Info " + infoAt_.unparse(' ') + " R" : std::string()) +
                          " /Prev " + std::to_string(newest.offset);
    static const std::set<std::string> structural = {"/Size",   "/Prev",  "/Info",   "/Type",
                                                     "/W",      "/Index", "/Filter", "/DecodeParms",
                                                     "/Length", "/DL",    "/XRefStm"};
    for (auto& [key, value] : newest.trailer.getDictAsMap()) {
        if (!structural.count(key) && XrefChain::has(newest.trailer, key)) {
            entries +=
                " " + QPDFObjectHandle::newName(key).unparse() + " " + XrefChain::serialized(value);
        }
    }

    if (!newest.stream) {
        out += "xref\n";
        for (auto it = written.begin(); it != written.end();) {
            auto run = it;
            int count = 0;
            while (run != written.end() && run->first == it->first + count) {
                ++run;
                ++count;
            }
            out += std::to_string(it->first) + " " + std::to_string(count) + "\n";
            for (; it != run; ++it) {
                char line[32];
                std::snprintf(line, sizeof line, "%010lld %05lld %c \n", it->second.field1,
                              it->second.field2, it->second.type == 0 ? 'f' : 'n');
                out += line;
            }
        }
        return out + "trailer\n<< /Size " + std::to_string(size) + entries + " >>\nstartxref\n" +
               std::to_string(xref) + "\n%%EOF\n";
    }

    // A cross-reference stream, itself the last object: rows of type, offset, generation.
    const int self = int(size++);
    change_.replaced.insert(self);
    written[self] = {self, 1, xref, 0};
    int width = 1;
    while (width < 8 && (xref >> (8 * width)) != 0) {
        ++width;
    }
    std::string rows;
    std::string index;
    for (const auto& [object, e] : written) {
        index += " " + std::to_string(object) + " 1";
        rows += char(e.type);
        for (int b = width - 1; b >= 0; --b) {
            rows += char((e.field1 >> (8 * b)) & 0xff);
        }
        rows += char((e.field2 >> 8) & 0xff);
        rows += char(e.field2 & 0xff);
    }
    return out + std::to_string(self) + " 0 obj\n<< /Type /XRef /Size " + std::to_string(size) +
           " /W [1 " + std::to_string(width) + " 2] /Index [" + index.substr(1) + "] /Length " +
           std::to_string(rows.size()) + entries + " >>\nstream\n" + rows +
           "\nendstream\nendobj\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
}

void AppendUpdate::write(SafeOutput& output, const std::vector<InfoFile::Field>& fields,
                         const std::string& target) {
    QPDFObjectHandle old = info_;
    QPDFObjectHandle info =
        old.isInitialized() ? old.shallowCopy() : QPDFObjectHandle::newDictionary();
    for (const auto& [key, value] : fields) {
        info.replaceKey("/" + key, QPDFObjectHandle::newUnicodeString(value));
    }
    std::vector<std::pair<int, std::string>> objects = streams_;
    Range inPlace;  // where the new packet overwrites the old one, when it does
    if (metadata_) {
        // A packet that cannot be parsed is kept as it is.
        writtenPacket_ = XmpUpdate::pdfaPacket(metadata_->packet, info, fields, pieceInfo_);
        if (!writtenPacket_ && XmpUpdate::touches(fields)) {
            writtenPacket_ = XmpUpdate::updatedPacket(metadata_->packet, fields);
        }
    }
    if (writtenPacket_) {
        const Metadata& m = *metadata_;
        // A revision lists at least one object: with nothing else to list, the packet is
        // appended.
        const bool listsMore =
            infoWritten(info) || !objects.empty() || !freed_.empty() || !moved_.empty();
        if (m.unfiltered && static_cast<long long>(writtenPacket_->size()) == m.raw.length &&
            listsMore) {
            // Its padding kept the packet's length: no offset moves.
            inPlace = {m.raw.dataOffset, m.raw.dataOffset + m.raw.length};
            change_.replaced.insert(m.object);
        } else {
            // Uncompressed, so the packet stays findable by tools that scan files for it.
            QPDFObjectHandle dict = QPDFObjectHandle(m.raw.dict).shallowCopy();
            for (const char* key : {"/Filter", "/DecodeParms", "/DL"}) {
                dict.removeKey(key);
            }
            blanks_->replace(m.offset);
            blanks_->addStreamData(m.offset, m.raw.dataOffset, m.raw.length);
            const QPDFObjGen og(m.object, appendedGeneration(m.object));
            objects.emplace_back(
                m.object, streamObject(m.object, og.getGen(), dict,
                                       cipher_ ? cipher_->encryptedStream(*writtenPacket_, dict, og)
                                               : *writtenPacket_));
            if (cipher_) {
                // The catalog follows the packet to its new generation.
                objects.emplace_back(
                    rootAt_.getObj(),
                    dictionaryObject(rootAt_, root_, "/Metadata " + og.unparse(' ') + " R"));
            }
        }
    }
    change_.blanks = blanks_->ranges();
    change_.inPlace = inPlace;
    change_.end = chain_->end();
    const std::vector<Range>& blanks = change_.blanks;
    const std::string appended = tail(objects, info, size_);
    const int out = output.fd();
    if (smallInput()) {
        // One write: cheaper than a copy in the kernel and a write per blanked string.
        std::string whole(data_, size_t(size_));
        for (const auto& [begin, end] : blanks) {
            std::fill(whole.begin() + begin, whole.begin() + end, ' ');
        }
        if (inPlace.second > inPlace.first) {
            whole.replace(size_t(inPlace.first), writtenPacket_->size(), *writtenPacket_);
        }
        whole += appended;
        writeAt(out, whole.data(), whole.size(), 0, target);
        return;
    }

    // Written once, front to back: blanks close together (the strings of one object, many small
    // revisions) go out as one write of the input's bytes with their spaces, the bytes between
    // them copied in the kernel (which shares blocks where the file system can).
    long long at = 0;
    std::string window;
    for (size_t i = 0; i < blanks.size();) {
        const long long begin = blanks[i].first;
        long long end = blanks[i].second;
        size_t j = i + 1;
        for (; j < blanks.size() && blanks[j].first - end < kNearBlanks &&
               blanks[j].second - begin <= kBlankWindow;
             ++j) {
            end = blanks[j].second;
        }
        copyRange(out, at, begin, target);
        window.assign(data_ + begin, size_t(end - begin));
        for (; i < j; ++i) {
            std::fill(window.begin() + (blanks[i].first - begin),
                      window.begin() + (blanks[i].second - begin), ' ');
        }
        writeAt(out, window.data(), window.size(), begin, target);
        at = end;
    }
    copyRange(out, at, size_, target);
    if (inPlace.second > inPlace.first) {
        writeAt(out, writtenPacket_->data(), writtenPacket_->size(), inPlace.first, target);
    }
    writeAt(out, appended.data(), appended.size(), size_, target);
}

bool AppendUpdate::infoWritten(QPDFObjectHandle info) const {
    // PDF/A-4 wants no /Info rather than an empty one.
    return !info.getKeys().empty() || !metadata_ || XmpUpdate::pdfaPart(metadata_->packet) != 4;
}

void AppendUpdate::readInputBeside() {
    if (smallInput()) {
        return;  // AppendCheck reads it, sooner than a thread would start
    }
    try {
        const std::string key = cipher_ && cipher_->keyCheckable() ? cipher_->key() : "";
        input_ =
            std::async(std::launch::async, [data = data_, end = XrefChain::end(data_, size_),
                                            password = password_, key, prepared = preparedKnown_] {
                return AppendCheck::readInput(data, end, password, key, prepared);
            });
    } catch (const std::system_error&) {
        // No thread to be had: AppendCheck reads the input itself.
    }
}

void AppendUpdate::copyRange(int out, long long from, long long to,
                             const std::string& target) const {
    loff_t in = from;
    loff_t at = from;
    while (in < to) {
        const ssize_t n = ::copy_file_range(fd_, &in, out, &at, size_t(to - in), 0);
        if (n > 0 || (n < 0 && errno == EINTR)) {
            continue;
        }
        if (n == 0) {
            throw ToolkitError("cannot write " + target + ": the input file shrank while read");
        }
        if (errno != EXDEV && errno != ENOSYS && errno != EOPNOTSUPP && errno != EINVAL) {
            writeFailed(target, errno);
        }
        // Not between these two files, or the input shrank: write from the mapping.
        writeAt(out, data_ + in, size_t(to - in), at, target);
        return;
    }
}
