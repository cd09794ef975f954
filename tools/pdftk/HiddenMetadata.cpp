// SPDX-License-Identifier: GPL-3.0-or-later
#include "HiddenMetadata.h"

#include "ObjectReader.h"
#include "PdfInput.h"
#include "XmpUpdate.h"

#include <qpdf/Buffer.hh>
#include <qpdf/BufferInputSource.hh>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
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
std::vector<size_t> earlierEnds(const Mapping& file) {
    std::vector<size_t> ends;
    const std::string_view bytes(file.data(), file.size());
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

// Every object is read through `objects`, so that no object stream is parsed whole.
struct Finder {
    Finder(QPDF& document, ObjectReader& reader) : pdf(document), objects(reader) {}

    QPDF& pdf;
    ObjectReader& objects;
    std::vector<std::string> lines;
    Values info;
    std::vector<std::pair<std::string, std::string>> xmp;
    std::set<QPDFObjGen> seen;
    int otherPackets = 0;
    std::vector<std::string> applications;
    int comments = 0;
    std::vector<std::string> authors;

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
        for (const auto& [name, value] : xmp) {
            const std::optional<std::string> counterpart = infoCounterpart(name, info);
            if (!trimmed(value).empty() && (!counterpart || *counterpart != value)) {
                add("XMP " + name + ": " + shortened(value));
            }
        }
    }

    // The object read, unless it was met already (then null); `names` as for resolveNaming.
    QPDFObjectHandle once(QPDFObjectHandle object,
                          std::initializer_list<std::string_view> names = {}) {
        if (object.isIndirect() && !seen.insert(object.getObjGen()).second) {
            return QPDFObjectHandle::newNull();
        }
        return names.size() ? objects.resolveNaming(object, names) : objects.resolve(object);
    }

    // Counts the /Metadata and /PieceInfo of an object met for the first time, and gives its
    // dictionary (else null).
    QPDFObjectHandle look(QPDFObjectHandle object) {
        object = once(object, {"/Metadata", "/PieceInfo", "/FontDescriptor"});
        if (!object.isDictionary() && !object.isStream()) {
            return QPDFObjectHandle::newNull();
        }
        QPDFObjectHandle dict = object.isStream() ? object.getDict() : object;
        if (objects.resolve(dict.getKey("/Metadata")).isStream()) {
            ++otherPackets;
        }
        QPDFObjectHandle pieces = objects.resolve(dict.getKey("/PieceInfo"));
        if (pieces.isDictionary()) {
            for (const std::string& key : pieces.getKeys()) {
                if (std::find(applications.begin(), applications.end(), key.substr(1)) ==
                    applications.end()) {
                    applications.push_back(key.substr(1));
                }
            }
        }
        return dict;
    }

    // A page's images, forms and fonts, one level down: where editors leave packets.
    void resources(QPDFObjectHandle page) {
        QPDFObjectHandle res = once(page.getKey("/Resources"));
        if (!res.isDictionary()) {
            return;
        }
        for (const char* kind : {"/XObject", "/Font"}) {
            QPDFObjectHandle group = once(res.getKey(kind));
            if (!group.isDictionary()) {
                continue;
            }
            for (const std::string& key : group.getKeys()) {
                if (QPDFObjectHandle item = look(group.getKey(key)); item.isDictionary()) {
                    look(item.getKey("/FontDescriptor"));
                }
            }
        }
    }

    void annotations(QPDFObjectHandle page) {
        QPDFObjectHandle annots = objects.resolve(page.getKey("/Annots"));
        if (!annots.isArray()) {
            return;
        }
        for (QPDFObjectHandle annot : annots.aitems()) {
            // Most annotations are links and widgets: only those naming /T are parsed.
            annot = once(annot, {"/T"});
            if (!HiddenMetadata::isComment(annot)) {
                continue;
            }
            const std::string author = trimmed(annot.getKey("/T").getUTF8Value());
            if (author.empty()) {
                continue;
            }
            ++comments;
            if (std::find(authors.begin(), authors.end(), author) == authors.end()) {
                authors.push_back(author);
            }
        }
    }

    void document() {
        QPDFObjectHandle root = pdf.getRoot();
        look(root);
        if (root.getKey("/Metadata").isStream()) {
            --otherPackets;  // the catalog's packet is told value by value
        }
        const auto& plain = objects.pages();
        for (QPDFObjectHandle page : plain ? *plain : pdf.getAllPages()) {
            if (QPDFObjectHandle dict = look(page); dict.isDictionary()) {
                resources(dict);
                annotations(dict);
            }
        }
        if (otherPackets > 0) {
            add("Other XMP packets: " + std::to_string(otherPackets));
        }
        if (!applications.empty()) {
            add("Application data: " + joined(applications, ", "));
        }
        if (comments > 0) {
            add("Comments with an author: " + std::to_string(comments) + " (" +
                shortened(joined(authors, ", ")) + ")");
        }
    }

    void earlierRevisions(const std::string& path, const std::string& password) {
        const Mapping file(path);
        if (!file.data()) {
            return;
        }
        std::map<std::string, std::string> today(xmp.begin(), xmp.end());
        const std::vector<size_t> ends = earlierEnds(file);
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
                            reinterpret_cast<unsigned char*>(const_cast<char*>(file.data())), end);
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
            } catch (const std::exception&) {
                // Not a revision that opens by itself (a cut inside a stream, a linearized
                // file's first part): it holds nothing to tell.
            }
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

std::vector<std::string> HiddenMetadata::findings(QPDF& pdf, ObjectReader& objects,
                                                  const std::string& path,
                                                  const std::string& password) {
    Finder finder(pdf, objects);
    finder.info = infoValues(pdf.getTrailer().getKey("/Info"));
    finder.xmp = xmpValues(pdf.getRoot().getKey("/Metadata"));
    finder.otherInfoKeys();
    finder.xmpBesideInfo();
    finder.document();
    finder.earlierRevisions(path, password);
    finder.signature();
    return finder.lines;
}
