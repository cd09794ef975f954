#include "AppendUpdate.h"

#include "InfoUpdate.h"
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
constexpr long long kSmallFile = 1 << 20;
// Far beyond any real XMP packet.
constexpr long long kMaxPacket = 64 << 20;

std::string deflated(const std::string& data) {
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
                            const std::string& target) const {
    try {
        InfoUpdate::verify(path, password_, fields, claimedPages_, cipher_ != nullptr, target,
                           writtenPacket_);
        return true;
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
        plan(path);
    } catch (const Unsure&) {
        throw;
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
    nextObject_ = int(trailerSize_);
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
    // The full rewrite refuses a document without a page tree; so does this path, as far as it
    // can tell without loading the pages. /Count is what the written file is checked against.
    QPDFObjectHandle root = chain_->object(rootRef.getObjGen());
    QPDFObjectHandle pagesRef = root.isDictionary() ? root.getKey("/Pages") : root;
    QPDFObjectHandle pages = pagesRef.isIndirect() ? chain_->object(pagesRef.getObjGen()) : root;
    if (!pages.isDictionary() || !pages.getKey("/Count").isInteger()) {
        throw Unsure("no usable page tree");
    }
    claimedPages_ = pages.getKey("/Count").getIntValue();
    if (XrefChain::has(root, "/Metadata")) {
        planMetadata(root.getKey("/Metadata"));
    }
    QPDFObjectHandle infoRef = trailer.getKey("/Info");
    if (infoRef.isIndirect()) {
        info_ = chain_->object(infoRef.getObjGen());
        infoAt_ = cipher_ ? QPDFObjGen(fresh(), 0) : infoRef.getObjGen();
        if (!info_.isDictionary()) {
            throw Unsure("an /Info that is not a dictionary");
        }
        for (auto& [key, value] : info_.getDictAsMap()) {
            if (value.isIndirect()) {
                throw Unsure("an /Info value kept in an object of its own");
            }
        }
    } else if (infoRef.isNull()) {
        infoAt_ = QPDFObjGen(fresh(), 0);
    } else {
        throw Unsure("a direct /Info");
    }

    // The /Info each revision used, as it was then: only those objects are blanked, since an
    // object number can be used again for something else.
    std::map<long long, int> plain;                // offset -> object
    std::map<int, std::set<int>> inObjectStreams;  // stream -> objects in its newest revision
    const auto& sections = chain_->sections();
    for (size_t k = 0; k < sections.size(); ++k) {
        QPDFObjectHandle old = QPDFObjectHandle(sections[k].trailer).getKey("/Info");
        if (!old.isIndirect()) {
            if (!old.isNull()) {
                throw Unsure("an earlier /Info that is not an indirect object");
            }
            continue;
        }
        const XrefChain::Entry e = chain_->at(k, old.getObjectID());
        if (e.field2 != old.getGeneration() && e.type != 2) {
            throw Unsure("an /Info of another generation than its object");
        }
        if (e.type == 1) {
            plain[e.field1] = e.object;
        } else if (e.type == 2) {
            const int stream = int(e.field1);
            const XrefChain::Entry then = chain_->at(k, stream);
            const XrefChain::Entry now = chain_->current(stream);
            std::set<int>& objects = inObjectStreams[stream];
            if (then.type == 1 && now.type == 1 && then.field1 == now.field1) {
                objects.insert(e.object);
            }
        }
    }
    auto file = std::make_shared<BufferInputSource>(
        "input",
        new Buffer(reinterpret_cast<unsigned char*>(const_cast<char*>(data_)), size_t(size_)),
        true);
    for (const auto& [offset, object] : plain) {
        for (const Range& r : stringsIn(file, offset, size_, object)) {
            blanks_.push_back(r);
        }
    }
    for (const auto& [stream, objects] : inObjectStreams) {
        rewriteObjectStream(stream, objects);
    }
}

AppendUpdate::~AppendUpdate() {
    if (data_) {
        ::munmap(const_cast<char*>(data_), size_t(size_));
    }
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

std::vector<AppendUpdate::Range> AppendUpdate::stringsIn(const std::shared_ptr<InputSource>& input,
                                                         long long from, long long to, int object) {
    const bool header = object >= 0;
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
             token.getValue() != std::to_string(object))) {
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

std::string AppendUpdate::plainObject(QPDFObjGen og, QPDFObjectHandle object,
                                      const std::string& entry) const {
    std::string text;
    if (entry.empty()) {
        text = XrefChain::serialized(cipher_ ? cipher_->encryptedStrings(object, og) : object);
    } else {
        // A reference set into a parsed dictionary would read as null there, and be dropped.
        QPDFObjectHandle dict = object.shallowCopy();
        dict.removeKey(entry.substr(0, entry.find(' ')));
        text = XrefChain::serialized(cipher_ ? cipher_->encryptedStrings(dict, og) : dict);
        text.insert(text.size() - 2, entry + " ");
    }
    return std::to_string(og.getObj()) + " " + std::to_string(og.getGen()) + " obj\n" + text +
           "\nendobj\n";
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
        blanks_.emplace_back(raw.dataOffset, raw.dataOffset + raw.length);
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
        QPDFObjectHandle dict = raw.dict.shallowCopy();
        for (const char* key : {"/DecodeParms", "/DL"}) {
            dict.removeKey(key);
        }
        dict.replaceKey("/Filter", QPDFObjectHandle::newName("/FlateDecode"));
        if (!cipher_) {
            streams_.emplace_back(stream, streamObject(stream, now.field2, dict, deflated(data)));
            continue;
        }
        // Encrypted: the copy takes a fresh number, and the objects still live in it move along.
        if (!chain_->sections().front().stream) {
            throw Unsure("object streams under a cross-reference table");
        }
        const int copy = fresh();
        std::set<int> numbers;
        for (const auto& [number, at] : list) {
            numbers.insert(number);
        }
        const std::map<int, XrefChain::Entry> live = chain_->current(numbers);
        for (size_t i = 0; i < list.size(); ++i) {
            auto found = live.find(list[i].first);
            const XrefChain::Entry e = found == live.end() ? XrefChain::Entry{} : found->second;
            if (e.type == 2 && e.field1 == stream && e.field2 == static_cast<long long>(i)) {
                moved_.push_back({e.object, 2, copy, e.field2});
            }
        }
        // The original, blanked, is freed: nothing may decrypt and inflate it again.
        moved_.push_back({stream, 0, 0, now.field2 + 1});
        const std::string encrypted =
            cipher_->encryptedStream(deflated(data), dict, QPDFObjGen(copy, 0));
        streams_.emplace_back(copy, streamObject(copy, 0, dict, encrypted));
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

    // Earlier revisions of the packet are dead data that may hold earlier values: blanked
    // whether or not this update changes the packet, as the full rewrite drops them.
    std::set<long long> done = {now.field1};
    std::vector<std::pair<long long, Range>> earlier;  // where the object begins, its data
    for (const XrefChain::Entry& e : chain_->history(m.object)) {
        if (e.type != 1 || !done.insert(e.field1).second) {
            continue;
        }
        try {
            XrefChain::RawStream raw = chain_->streamAt(e.field1, m.object);
            if (raw.dict.getKey("/Subtype").isNameAndEquals("/XML")) {
                earlier.push_back({e.field1, {raw.dataOffset, raw.dataOffset + raw.length}});
            }
        } catch (const Unsure&) {
            // The number held something else then, or nothing readable: no packet of ours.
        }
    }
    if (!earlier.empty()) {
        const std::set<long long> live = chain_->currentOffsets();
        for (const auto& [at, data] : earlier) {
            if (live.count(at)) {
                throw Unsure("an earlier XMP stream where a current object lies");
            }
            blanks_.push_back(data);
        }
    }
    metadata_ = std::move(m);
}

std::string AppendUpdate::tail(const std::vector<std::pair<int, std::string>>& objects,
                               QPDFObjectHandle info, long long at) const {
    std::string out = data_[size_ - 1] == '\n' || data_[size_ - 1] == '\r' ? "" : "\n";
    // object -> type, offset or object stream, generation or index
    std::map<int, XrefChain::Entry> written;
    for (const XrefChain::Entry& e : moved_) {
        written[e.object] = e;
    }
    for (const auto& [object, body] : objects) {
        const XrefChain::Entry now = chain_->current(object);
        written[object] = {object, 1, at + static_cast<long long>(out.size()),
                           now.type == 1 ? now.field2 : 0};
        out += body;
    }
    written[infoAt_.getObj()] = {infoAt_.getObj(), 1, at + static_cast<long long>(out.size()),
                                 infoAt_.getGen()};
    out += plainObject(infoAt_, info);

    XrefChain::Section newest = chain_->sections().front();
    long long size = std::max(trailerSize_, static_cast<long long>(written.rbegin()->first) + 1);
    const long long xref = at + static_cast<long long>(out.size());
    std::string entries = " /Info " + std::to_string(infoAt_.getObj()) + " " +
                          std::to_string(infoAt_.getGen()) + " R /Prev " +
                          std::to_string(newest.offset);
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
                std::snprintf(line, sizeof line, "%010lld %05lld n \n", it->second.field1,
                              it->second.field2);
                out += line;
            }
        }
        return out + "trailer\n<< /Size " + std::to_string(size) + entries + " >>\nstartxref\n" +
               std::to_string(xref) + "\n%%EOF\n";
    }

    // A cross-reference stream, itself the last object: rows of type, offset, generation.
    const int self = int(size++);
    written[self] = {self, 1, xref, 0};
    auto bytes = [](long long value) {
        int n = 1;
        while (n < 8 && (value >> (8 * n)) != 0) {
            ++n;
        }
        return n;
    };
    int width = 1;
    int last = 2;
    for (const auto& [object, e] : written) {
        width = std::max(width, bytes(e.field1));
        last = std::max(last, bytes(e.field2));
    }
    std::string rows;
    std::string index;
    for (const auto& [object, e] : written) {
        index += " " + std::to_string(object) + " 1";
        rows += char(e.type);
        for (int b = width - 1; b >= 0; --b) {
            rows += char((e.field1 >> (8 * b)) & 0xff);
        }
        for (int b = last - 1; b >= 0; --b) {
            rows += char((e.field2 >> (8 * b)) & 0xff);
        }
    }
    return out + std::to_string(self) + " 0 obj\n<< /Type /XRef /Size " + std::to_string(size) +
           " /W [1 " + std::to_string(width) + " " + std::to_string(last) + "] /Index [" +
           index.substr(1) + "] /Length " + std::to_string(rows.size()) + entries +
           " >>\nstream\n" + rows + "\nendstream\nendobj\nstartxref\n" + std::to_string(xref) +
           "\n%%EOF\n";
}

void AppendUpdate::write(SafeOutput& output, const std::vector<InfoFile::Field>& fields,
                         const std::string& target) {
    QPDFObjectHandle old = info_;
    QPDFObjectHandle info =
        old.isInitialized() ? old.shallowCopy() : QPDFObjectHandle::newDictionary();
    for (const auto& [key, value] : fields) {
        info.replaceKey("/" + key, QPDFObjectHandle::newUnicodeString(value));
    }
    std::vector<Range> blanks = blanks_;
    std::vector<std::pair<int, std::string>> objects = streams_;
    Range inPlace;  // where the new packet overwrites the old one, when it does
    if (metadata_ && XmpUpdate::touches(fields)) {
        // A packet that cannot be parsed is kept as it is.
        writtenPacket_ = XmpUpdate::updatedPacket(metadata_->packet, fields);
    }
    if (writtenPacket_) {
        const Metadata& m = *metadata_;
        const Range data(m.raw.dataOffset, m.raw.dataOffset + m.raw.length);
        if (m.unfiltered && static_cast<long long>(writtenPacket_->size()) == m.raw.length) {
            // Its padding kept the packet's length: no offset moves.
            inPlace = data;
        } else {
            // Uncompressed, so the packet stays findable by tools that scan files for it.
            QPDFObjectHandle dict = QPDFObjectHandle(m.raw.dict).shallowCopy();
            for (const char* key : {"/Filter", "/DecodeParms", "/DL"}) {
                dict.removeKey(key);
            }
            blanks.push_back(data);
            if (cipher_) {
                // Under a fresh number, which the catalog, appended again, points at.
                const QPDFObjGen at(fresh(), 0);
                objects.emplace_back(
                    at.getObj(), streamObject(at.getObj(), 0, dict,
                                              cipher_->encryptedStream(*writtenPacket_, dict, at)));
                objects.emplace_back(
                    rootAt_.getObj(),
                    plainObject(rootAt_, root_,
                                "/Metadata " + std::to_string(at.getObj()) + " 0 R"));
            } else {
                objects.emplace_back(m.object,
                                     streamObject(m.object, chain_->current(m.object).field2, dict,
                                                  *writtenPacket_));
            }
        }
    }
    const std::string appended = tail(objects, info, size_);
    const int out = output.fd();
    if (size_ < kSmallFile) {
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

    // The copy stays in the kernel (and shares blocks where the file system can).
    loff_t in = 0;
    loff_t at = 0;
    while (in < size_) {
        const ssize_t n = ::copy_file_range(fd_, &in, out, &at, size_t(size_ - in), 0);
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
        writeAt(out, data_ + in, size_t(size_ - in), at, target);
        break;
    }
    const std::string spaces(4096, ' ');
    for (auto [begin, end] : blanks) {
        while (begin < end) {
            const size_t n =
                size_t(std::min<long long>(end - begin, static_cast<long long>(spaces.size())));
            writeAt(out, spaces.data(), n, begin, target);
            begin += static_cast<long long>(n);
        }
    }
    if (inPlace.second > inPlace.first) {
        writeAt(out, writtenPacket_->data(), writtenPacket_->size(), inPlace.first, target);
    }
    writeAt(out, appended.data(), appended.size(), size_, target);
}
