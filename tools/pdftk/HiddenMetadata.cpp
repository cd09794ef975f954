// SPDX-License-Identifier: GPL-3.0-or-later
#include "HiddenMetadata.h"

#include "AttachedPdf.h"
#include "ObjectReader.h"
#include "PdfInput.h"
#include "XmpUpdate.h"

#include <qpdf/Buffer.hh>
#include <qpdf/BufferInputSource.hh>
#include <qpdf/QPDFExc.hh>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string_view>

namespace {

using Values = std::map<std::string, std::string>;

// A findings line stays readable whatever a value holds.
constexpr size_t kMaxValue = 200;
// Time for looking into earlier revisions, newest first: libqpdf reads the whole /Prev chain of
// each, so a file saved thousands of times is not read whole (one revision is always read).
constexpr std::chrono::milliseconds kRevisionBudget(300);

std::string shortened(std::string value) {
    if (value.size() > kMaxValue) {
        size_t cut = kMaxValue;
        while (cut > 0 && (static_cast<unsigned char>(value[cut]) & 0xC0) == 0x80) {
            --cut;  // never inside a UTF-8 sequence
        }
        value.resize(cut);
        value += "\u2026";
    }
    return value;
}

std::string trimmed(const std::string& s) {
    const char* blanks = " \t\r\n\f";
    const size_t b = s.find_first_not_of(blanks);
    return b == std::string::npos ? std::string() : s.substr(b, s.find_last_not_of(blanks) - b + 1);
}

std::string joined(const std::vector<std::string>& items, const char* between) {
    std::string out;
    for (const std::string& item : items) {
        out += (out.empty() ? "" : between) + item;
    }
    return out;
}

Values infoValues(QPDFObjectHandle info) {
    Values values;
    if (!info.isDictionary()) {
        return values;
    }
    for (const std::string& key : info.getKeys()) {
        if (QPDFObjectHandle value = info.getKey(key); value.isString()) {
            values[key.substr(1)] = value.getUTF8Value();
        }
    }
    return values;
}

// The packet's properties, each array's items joined, in the packet's order.
std::vector<std::pair<std::string, std::string>> xmpValues(QPDFObjectHandle metadata) {
    std::vector<std::pair<std::string, std::string>> out;
    if (!metadata.isStream()) {
        return out;
    }
    const std::optional<std::string> packet = XmpUpdate::packetOf(metadata);
    const auto properties = packet ? XmpUpdate::properties(*packet) : std::nullopt;
    if (!properties) {
        return out;
    }
    for (const auto& [name, value] : *properties) {
        if (!out.empty() && out.back().first == name) {
            out.back().second += "; " + value;
        } else {
            out.emplace_back(name, value);
        }
    }
    return out;
}

// What /Info holds of an XMP property, as XMP would write it; empty for a property without
// an /Info counterpart.
std::optional<std::string> infoCounterpart(const std::string& name, const Values& info) {
    static const std::map<std::string, std::string> kCounterparts = {
        {"dc:title", "Title"},        {"dc:description", "Subject"},
        {"dc:creator", "Author"},     {"pdf:Keywords", "Keywords"},
        {"dc:subject", "Keywords"},   {"xmp:CreatorTool", "Creator"},
        {"pdf:Producer", "Producer"}, {"xmp:CreateDate", "CreationDate"},
        {"xmp:ModifyDate", "ModDate"}};
    const auto key = kCounterparts.find(name);
    if (key == kCounterparts.end()) {
        return std::nullopt;
    }
    const auto value = info.find(key->second);
    if (value == info.end()) {
        return std::string();
    }
    if (name == "dc:subject") {
        return joined(XmpUpdate::keywordList(value->second), "; ");
    }
    const std::string& field = key->second;
    if (field.size() >= 4 && field.compare(field.size() - 4, 4, "Date") == 0) {
        return XmpUpdate::isoDate(value->second).value_or(value->second);
    }
    return value->second;
}

class Mapping {
public:
    explicit Mapping(const std::string& path) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat st;
        if (fd < 0) {
            return;
        }
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
            void* map = ::mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            if (map != MAP_FAILED) {
                data_ = static_cast<const char*>(map);
                size_ = size_t(st.st_size);
            }
        }
        ::close(fd);
    }
    ~Mapping() {
        if (data_) {
            ::munmap(const_cast<char*>(data_), size_);
        }
    }
    Mapping(const Mapping&) = delete;
    Mapping& operator=(const Mapping&) = delete;
    const char* data() const { return data_; }
    size_t size() const { return size_; }

private:
    const char* data_ = nullptr;
    size_t size_ = 0;
};

// Where each earlier revision ends: every "%%EOF" but the last, newest first. One inside
// stream data gives a cut that does not open, and is passed over.
std::vector<size_t> earlierEnds(const char* data, size_t size) {
    std::vector<size_t> ends;
    const std::string_view bytes(data, size);
    for (size_t at = bytes.find("%%EOF"); at != std::string_view::npos;
         at = bytes.find("%%EOF", at + 5)) {
        ends.push_back(at + 5);
    }
    if (!ends.empty()) {
        ends.pop_back();
    }
    std::reverse(ends.begin(), ends.end());
    return ends;
}

using Resolver = std::function<QPDFObjectHandle(QPDFObjectHandle)>;

bool signedFields(QPDFObjectHandle fields, int depth, const Resolver& resolve) {
    fields = resolve(fields);
    if (!fields.isArray() || depth > 32) {
        return false;
    }
    for (QPDFObjectHandle field : fields.aitems()) {
        field = resolve(field);
        if (!field.isDictionary()) {
            continue;
        }
        if (field.getKey("/FT").isNameAndEquals("/Sig") &&
            resolve(field.getKey("/V")).isDictionary()) {
            return true;
        }
        if (signedFields(field.getKey("/Kids"), depth + 1, resolve)) {
            return true;
        }
    }
    return false;
}

bool signedDocument(QPDF& pdf, const Resolver& resolve) {
    QPDFObjectHandle form = resolve(pdf.getRoot().getKey("/AcroForm"));
    return form.isDictionary() && signedFields(form.getKey("/Fields"), 0, resolve);
}

// Names a metadata-carrying object, its packets and comment authors, may hide under: an object
// whose bytes name none of these holds none of them, nested or not.
constexpr std::string_view kPlaceWords[] = {"/Metadata", "/PieceInfo", "/T", "/EF"};

bool endsName(char c) {
    return std::strchr(" \t\r\n\f()<>[]{}/%", c) != nullptr || c == '\0';
}

// The top-level objects (not in object streams) whose own bytes name one of kPlaceWords, from
// one search of the file per word; a hit in bytes past an object's "endobj" (an earlier
// revision's copy, free space) belongs to no live object.
std::set<QPDFObjGen> topLevelNaming(const char* data, size_t size,
                                    const std::map<QPDFObjGen, QPDFXRefEntry>& xref) {
    std::vector<std::pair<qpdf_offset_t, QPDFObjGen>> starts;
    for (const auto& [id, entry] : xref) {
        if (entry.getType() == 1 && entry.getOffset() >= 0 && size_t(entry.getOffset()) < size) {
            starts.emplace_back(entry.getOffset(), id);
        }
    }
    std::sort(starts.begin(), starts.end());
    std::set<QPDFObjGen> out;
    const char* const end = data + size;
    // One pass over the bytes: every "/" that begins one of the words.
    for (const char* at = data;
         (at = static_cast<const char*>(::memchr(at, '/', size_t(end - at)))) != nullptr; ++at) {
        const qpdf_offset_t offset = at - data;
        const bool named =
            std::any_of(std::begin(kPlaceWords), std::end(kPlaceWords), [&](std::string_view word) {
                const size_t after = word.size();
                return size_t(end - at) >= after && std::memcmp(at, word.data(), after) == 0 &&
                       (size_t(end - at) == after || endsName(at[after]));
            });
        if (!named) {
            continue;
        }
        auto owner = std::upper_bound(starts.begin(), starts.end(),
                                      std::make_pair(offset, QPDFObjGen(INT_MAX, INT_MAX)));
        if (owner == starts.begin()) {
            continue;
        }
        --owner;
        if (!out.count(owner->second) &&
            std::string_view(data + owner->first, size_t(offset - owner->first)).find("endobj") ==
                std::string_view::npos) {
            out.insert(owner->second);
        }
    }
    return out;
}

// The values of a packet that tell of people, tools or files.
bool identifying(const std::string& name) {
    static const std::set<std::string> kNames = {"dc:creator",
                                                 "dc:contributor",
                                                 "dc:publisher",
                                                 "xmp:CreatorTool",
                                                 "pdf:Producer",
                                                 "xmpMM:DocumentID",
                                                 "xmpMM:InstanceID",
                                                 "xmpMM:OriginalDocumentID",
                                                 "xmpMM:History",
                                                 "xmpMM:DerivedFrom",
                                                 "xmpMM:Ingredients",
                                                 "xmpMM:Manifest",
                                                 "xmpRights:Owner",
                                                 "photoshop:AuthorsPosition",
                                                 "photoshop:CaptionWriter"};
    return kNames.count(name) > 0;
}

// Everything one document holds in its nested places, read object by object.
struct Places {
    std::vector<std::string> packets;  // "XMP of <owner>[: values]", one a packet
    std::vector<std::string> applications;
    int comments = 0;
    std::vector<std::string> authors;
    std::vector<std::string> unlisted;  // authors of comments no page lists
    std::vector<std::string> attachments;
    std::vector<std::pair<std::string, QPDFObjectHandle>> files;  // name, embedded file stream
    bool tooDeep = false;
};

void addOnce(std::vector<std::string>& items, const std::string& item) {
    if (std::find(items.begin(), items.end(), item) == items.end()) {
        items.push_back(item);
    }
}

// Visits every object the document's cross-reference data lists that may hold a place, and
// within it every dictionary nested directly, to the depth HiddenMetadata::kMaxDepth.
class Collector {
public:
    Collector(QPDF& pdf, ObjectReader& objects, Places& out)
        : pdf_(pdf), objects_(objects), out_(out) {}

    void run(const char* data, size_t size) {
        QPDFObjectHandle root = pdf_.getRoot();
        root_ = root.getObjGen();
        acroForm_ = root.getKey("/AcroForm").getObjGen();
        catalogPacket_ = root.getKey("/Metadata").getObjGen();
        const std::map<QPDFObjGen, QPDFXRefEntry>& xref = objects_.xref();
        const std::set<QPDFObjGen> top = topLevelNaming(data, size, xref);
        for (const auto& [id, entry] : xref) {
            if (entry.getType() == 2 || (entry.getType() == 1 && top.count(id))) {
                current_ = id;
                visit(objects_.resolveNaming(
                          id, {kPlaceWords[0], kPlaceWords[1], kPlaceWords[2], kPlaceWords[3]}),
                      "", 0);
            }
        }
    }

private:
    void visit(QPDFObjectHandle object, const std::string& key, int depth) {
        if (depth > HiddenMetadata::kMaxDepth) {
            out_.tooDeep = true;
            return;
        }
        if (object.isArray()) {
            for (QPDFObjectHandle item : object.aitems()) {
                if (!item.isIndirect()) {
                    visit(item, key, depth + 1);
                }
            }
            return;
        }
        QPDFObjectHandle dict = object.isStream() ? object.getDict() : object;
        if (!dict.isDictionary()) {
            return;
        }
        if (dict.hasKey("/Metadata") && !(depth == 0 && current_ == root_)) {
            packet(dict, key, depth, object.isStream());
        }
        if (QPDFObjectHandle pieces = objects_.resolve(dict.getKey("/PieceInfo"));
            pieces.isDictionary()) {
            for (const std::string& name : pieces.getKeys()) {
                addOnce(out_.applications, name.substr(1));
            }
        }
        if (HiddenMetadata::isComment(dict)) {
            if (const std::string author = trimmed(dict.getKey("/T").getUTF8Value());
                !author.empty() && depth == 0 && !onPage()) {
                addOnce(out_.unlisted, author);  // deleted, its bytes left behind
            } else if (!author.empty()) {
                ++out_.comments;
                addOnce(out_.authors, author);
            }
        }
        if (QPDFObjectHandle files = objects_.resolve(dict.getKey("/EF")); files.isDictionary()) {
            const std::string name = HiddenMetadata::attachmentName(dict);
            addOnce(out_.attachments, name);
            for (const std::string& key : files.getKeys()) {
                QPDFObjectHandle file = files.getKey(key);
                if (file.isIndirect() && files_.insert(file.getObjGen()).second) {
                    out_.files.emplace_back(name, objects_.resolve(file));
                }
            }
        }
        for (const std::string& inner : dict.getKeys()) {
            if (QPDFObjectHandle value = dict.getKey(inner); !value.isIndirect()) {
                visit(value, inner, depth + 1);
            }
        }
    }

    void packet(QPDFObjectHandle owner, const std::string& key, int depth, bool stream) {
        QPDFObjectHandle reference = owner.getKey("/Metadata");
        if (reference.isIndirect() && (reference.getObjGen() == catalogPacket_ ||
                                       !packets_.insert(reference.getObjGen()).second)) {
            return;
        }
        QPDFObjectHandle metadata = objects_.resolve(reference);
        if (!metadata.isStream()) {
            return;
        }
        std::string line = "XMP of " + ownerName(owner, key, depth, stream);
        std::string values;
        for (const auto& [name, value] : xmpValues(metadata)) {
            if (identifying(name) && !trimmed(value).empty()) {
                values += (values.empty() ? "" : "; ") + name + ": " + value;
            }
        }
        out_.packets.push_back(line + (values.empty() ? "" : ": " + shortened(values)));
    }

    // Whether the object visited is an annotation some page lists.
    bool onPage() {
        if (!annotations_) {
            annotations_.emplace();
            const auto& plain = objects_.pages();
            for (QPDFObjectHandle page : plain ? *plain : pdf_.getAllPages()) {
                QPDFObjectHandle annots =
                    objects_.resolve(objects_.resolve(page).getKey("/Annots"));
                for (QPDFObjectHandle annot : annots.isArray() ? annots.getArrayAsVector()
                                                               : std::vector<QPDFObjectHandle>()) {
                    annotations_->insert(annot.getObjGen());
                }
            }
        }
        return annotations_->count(current_) > 0;
    }

    std::string ownerName(QPDFObjectHandle dict, const std::string& key, int depth, bool stream) {
        if (depth == 0) {
            if (pageNumbers_.empty()) {
                // Only an owner needs naming: most revisions hold none.
                const auto& plain = objects_.pages();
                int number = 0;
                for (QPDFObjectHandle page : plain ? *plain : pdf_.getAllPages()) {
                    pageNumbers_.emplace(page.getObjGen(), ++number);
                }
            }
            if (const auto page = pageNumbers_.find(current_); page != pageNumbers_.end()) {
                return "page " + std::to_string(page->second);
            }
            if (current_ == acroForm_) {
                return "form";
            }
        }
        QPDFObjectHandle type = dict.getKey("/Type"), subtype = dict.getKey("/Subtype");
        if (key == "/AcroForm") {
            return "form";
        }
        if (key == "/StructTreeRoot" || type.isNameAndEquals("/StructTreeRoot")) {
            return "structure tree";
        }
        if (type.isNameAndEquals("/StructElem")) {
            return "structure element";
        }
        if (key == "/FontDescriptor" || type.isNameAndEquals("/FontDescriptor") ||
            type.isNameAndEquals("/Font")) {
            return "font";
        }
        if (stream && subtype.isNameAndEquals("/Image")) {
            return "image";
        }
        if (stream && subtype.isNameAndEquals("/Form")) {
            return "drawing (form XObject)";
        }
        if (type.isNameAndEquals("/EmbeddedFile") || type.isNameAndEquals("/Filespec") ||
            dict.hasKey("/EF")) {
            return "attachment";
        }
        if (type.isNameAndEquals("/Annot") || dict.hasKey("/Rect")) {
            return "annotation";
        }
        if (type.isNameAndEquals("/Page")) {
            return "a page";
        }
        if (type.isNameAndEquals("/Pages")) {
            return "page tree";
        }
        return "object " + std::to_string(current_.getObj());
    }

    QPDF& pdf_;
    ObjectReader& objects_;
    Places& out_;
    QPDFObjGen root_, acroForm_, catalogPacket_, current_;
    std::map<QPDFObjGen, int> pageNumbers_;
    std::set<QPDFObjGen> packets_, files_;
    std::optional<std::set<QPDFObjGen>> annotations_;
};

struct Finder {
    Finder(QPDF& document, ObjectReader& reader) : pdf(document), objects(reader) {}

    QPDF& pdf;
    ObjectReader& objects;
    std::vector<std::string> lines;
    Values info;
    std::vector<std::pair<std::string, std::string>> xmp;
    Places places;
    int attachedDepth = 0;

    void add(const std::string& line) {
        if (std::find(lines.begin(), lines.end(), line) == lines.end()) {
            lines.push_back(line);
        }
    }

    void otherInfoKeys() {
        for (const auto& [key, value] : info) {
            if (!HiddenMetadata::isStandardKey(key) && !trimmed(value).empty()) {
                add(key + ": " + shortened(value));
            }
        }
    }

    void xmpBesideInfo() {
        // PDF/A-4 keeps the fields in XMP alone: there they are the fields, not beside them.
        const bool fieldsInXmp =
            std::find(xmp.begin(), xmp.end(),
                      std::make_pair(std::string("pdfaid:part"), std::string("4"))) != xmp.end();
        for (const auto& [name, value] : xmp) {
            const std::optional<std::string> counterpart = infoCounterpart(name, info);
            if (fieldsInXmp && counterpart && counterpart->empty()) {
                continue;
            }
            if (!trimmed(value).empty() && (!counterpart || *counterpart != value)) {
                add("XMP " + name + ": " + shortened(value));
            }
        }
    }

    void document(const char* data, size_t size) {
        Collector(pdf, objects, places).run(data, size);
        if (!places.packets.empty()) {
            add("Other XMP packets: " + std::to_string(places.packets.size()));
        }
        for (const std::string& packet : places.packets) {
            add(packet);
        }
        if (!places.applications.empty()) {
            add("Application data: " + joined(places.applications, ", "));
        }
        if (places.comments > 0) {
            add("Comments with an author: " + std::to_string(places.comments) + " (" +
                shortened(joined(places.authors, ", ")) + ")");
        }
        for (const std::string& author : places.unlisted) {
            add("Earlier revision keeps a comment by " + shortened(author));
        }
        for (const auto& [name, file] : places.files) {
            for (const std::string& line : AttachedPdf::findings(file, name, attachedDepth)) {
                add(line);
            }
        }
        // libqpdf reads an object nested past its own limit as null: nothing in it is seen,
        // and a removal refuses the file rather than write it without.
        for (const QPDFExc& warning : pdf.getWarnings()) {
            if (warning.getMessageDetail().find("deeply nested") != std::string::npos) {
                add("Nested too deeply to be read: metadata cannot be removed from this file");
            }
        }
        if (places.tooDeep) {
            add("Nested deeper than " + std::to_string(HiddenMetadata::kMaxDepth) +
                " levels: not looked into");
        }
    }

    // What the revision read as `old` holds that the newest does not.
    void earlierPlaces(QPDF& old, const char* data, size_t size) {
        ObjectReader reader(old);
        Places then;
        Collector(old, reader, then).run(data, size);
        for (const std::string& packet : then.packets) {
            if (std::find(places.packets.begin(), places.packets.end(), packet) ==
                places.packets.end()) {
                add("Earlier revision keeps " + packet);
            }
        }
        for (const std::string& application : then.applications) {
            if (std::find(places.applications.begin(), places.applications.end(), application) ==
                places.applications.end()) {
                add("Earlier revision keeps application data: " + application);
            }
        }
        for (const std::string& author : then.authors) {
            if (std::find(places.authors.begin(), places.authors.end(), author) ==
                places.authors.end()) {
                add("Earlier revision keeps a comment by " + shortened(author));
            }
        }
        for (const std::string& name : then.attachments) {
            if (std::find(places.attachments.begin(), places.attachments.end(), name) ==
                places.attachments.end()) {
                add("Earlier revision keeps an attachment named " + shortened(name));
            }
        }
    }

    void earlierRevisions(const char* data, size_t size, const std::string& path,
                          const std::string& password) {
        std::map<std::string, std::string> today(xmp.begin(), xmp.end());
        const std::vector<size_t> ends = earlierEnds(data, size);
        const auto deadline = std::chrono::steady_clock::now() + kRevisionBudget;
        for (size_t read = 0; read < ends.size(); ++read) {
            if (read > 0 && std::chrono::steady_clock::now() > deadline) {
                add("Earlier revisions not looked into: " + std::to_string(ends.size() - read));
                break;
            }
            const size_t end = ends[read];
            try {
                // The password as the document was opened: the one given, else none.
                const std::unique_ptr<QPDF> old = PdfInput::withPassword(
                    [&](QPDF& pdf, const char* pw) {
                        pdf.setAttemptRecovery(false);
                        auto* buffer = new Buffer(
                            reinterpret_cast<unsigned char*>(const_cast<char*>(data)), end);
                        pdf.processInputSource(
                            std::make_shared<BufferInputSource>(path, buffer, true), pw);
                    },
                    password, path);
                for (const auto& [key, value] : infoValues(old->getTrailer().getKey("/Info"))) {
                    const auto now = info.find(key);
                    if (!trimmed(value).empty() && (now == info.end() || now->second != value)) {
                        add("Earlier revision keeps " + key + ": " + shortened(value));
                    }
                }
                for (const auto& [name, value] : xmpValues(old->getRoot().getKey("/Metadata"))) {
                    const auto now = today.find(name);
                    if (!trimmed(value).empty() && (now == today.end() || now->second != value)) {
                        add("Earlier revision keeps XMP " + name + ": " + shortened(value));
                    }
                }
                earlierPlaces(*old, data, end);
            } catch (const std::exception&) {
                // Not a revision that opens by itself (a cut inside a stream, a linearized
                // file's first part): it holds nothing to tell.
            }
        }
    }

    void identifier() {
        int revision = 0, permissions = 0;
        if (pdf.isEncrypted(revision, permissions) && revision < 5 &&
            pdf.getTrailer().getKey("/ID").isArray()) {
            add("File identifier: stays on removal, as the encryption's key depends on it");
        }
    }

    void signature() {
        if (signedDocument(pdf, [this](QPDFObjectHandle h) { return objects.resolve(h); })) {
            add("signed: changing it breaks the signature");
        }
    }
};

}  // namespace

bool HiddenMetadata::isSigned(QPDF& pdf) {
    return signedDocument(pdf, [](QPDFObjectHandle h) { return h; });
}

bool HiddenMetadata::isSignedFile(const std::string& path, const std::string& password) {
    const Mapping file(path);
    // string_view's search runs at memchr's speed; memmem compares byte by byte.
    if (!file.data() ||
        std::string_view(file.data(), file.size()).find("/ByteRange") == std::string_view::npos) {
        return false;
    }
    try {
        return isSigned(*PdfInput::open(path, password, path, false));
    } catch (const std::exception&) {
        return false;  // the update itself tells what is wrong with the file
    }
}

bool HiddenMetadata::isStandardKey(const std::string& key) {
    for (const char* standard : {"Title", "Subject", "Author", "Keywords", "Creator", "Producer",
                                 "CreationDate", "ModDate"}) {
        if (key == standard) {
            return true;
        }
    }
    return false;
}

bool HiddenMetadata::isComment(QPDFObjectHandle annotation) {
    if (!annotation.isDictionary() || !annotation.getKey("/T").isString()) {
        return false;
    }
    QPDFObjectHandle subtype = annotation.getKey("/Subtype");
    // Every kind but those that are no comment: a widget's /T is its field's name.
    for (const char* other : {"/Widget", "/Popup", "/Link", "/Movie", "/Screen", "/PrinterMark",
                              "/TrapNet", "/Watermark", "/3D", "/RichMedia"}) {
        if (subtype.isNameAndEquals(other)) {
            return false;
        }
    }
    return subtype.isName();
}

std::string HiddenMetadata::attachmentName(QPDFObjectHandle attachment) {
    for (const char* key : {"/UF", "/F"}) {
        if (QPDFObjectHandle name = attachment.getKey(key); name.isString()) {
            return name.getUTF8Value();
        }
    }
    return "(no name)";
}

std::vector<std::string> HiddenMetadata::findings(QPDF& pdf, ObjectReader& objects,
                                                  const std::string& path,
                                                  const std::string& password) {
    const Mapping file(path);
    return findingsIn(pdf, objects, file.data() ? file.data() : "", file.size(), password, 0);
}

std::vector<std::string> HiddenMetadata::findingsIn(QPDF& pdf, ObjectReader& objects,
                                                    const char* data, size_t size,
                                                    const std::string& password,
                                                    int attachedDepth) {
    Finder finder(pdf, objects);
    finder.attachedDepth = attachedDepth;
    finder.info = infoValues(pdf.getTrailer().getKey("/Info"));
    finder.xmp = xmpValues(pdf.getRoot().getKey("/Metadata"));
    finder.otherInfoKeys();
    finder.xmpBesideInfo();
    finder.document(data, size);
    finder.earlierRevisions(data, size, "revision", password);
    finder.identifier();
    finder.signature();
    return finder.lines;
}
