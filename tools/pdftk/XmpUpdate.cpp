// SPDX-License-Identifier: GPL-3.0-or-later
#include "XmpUpdate.h"

#include "PdfDate.h"

#include <exempi/xmp.h>
#include <exempi/xmpconsts.h>

#include <qpdf/Pipeline.hh>
#include <qpdf/QUtil.hh>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <set>
#include <stdexcept>

namespace {

// Far beyond any real packet; a compressed stream that inflates past it is not metadata.
constexpr size_t kMaxPacket = 64 << 20;

const char kRdfNamespace[] = "http://www.w3.org/1999/02/22-rdf-syntax-ns#";
const char kXmpMM[] = "http://ns.adobe.com/xap/1.0/mm/";

struct XmpFree {
    void operator()(XmpPtr p) const { xmp_free(p); }
    void operator()(XmpStringPtr s) const { xmp_string_free(s); }
};
using Xmp = std::unique_ptr<_Xmp, XmpFree>;
using XmpText = std::unique_ptr<_XmpString, XmpFree>;

// Collects decoded stream data and gives up past kMaxPacket.
class BoundedSink : public Pipeline {
public:
    BoundedSink() : Pipeline("xmp", nullptr) {}
    void write(unsigned char const* data, size_t len) override {
        if (len > kMaxPacket - text.size()) {
            throw std::length_error("XMP stream too large");
        }
        text.append(reinterpret_cast<const char*>(data), len);
    }
    void finish() override {}
    std::string text;
};

// Exempi prints the message of every error it catches to std::cerr; ours is one line at most.
class QuietExempi {
public:
    QuietExempi() : saved_(std::cerr.rdbuf(nullptr)) {}
    ~QuietExempi() {
        std::cerr.rdbuf(saved_);
        std::cerr.clear();
    }
    QuietExempi(const QuietExempi&) = delete;
    QuietExempi& operator=(const QuietExempi&) = delete;

private:
    std::streambuf* saved_;
};

bool initialised() {
    return XmpUpdate::initialise();
}

// Exempi takes C strings; XML 1.0 cannot carry C0 controls (other than tab and line ends),
// U+FFFE or U+FFFF, and Exempi reads DEL back as a blank, so these are left out of the XMP copy
// of a value.
std::string xmlText(const std::string& value) {
    const std::string utf8 = InfoFile::toUtf8(value);
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7F) {
            continue;
        }
        if (c == 0xEF && utf8.compare(i + 1, 1, "\xBF") == 0 && i + 2 < utf8.size() &&
            (utf8[i + 2] == '\xBE' || utf8[i + 2] == '\xBF')) {
            i += 2;
            continue;
        }
        out += static_cast<char>(c);
    }
    return out;
}

std::string trimmed(const std::string& s) {
    const char* blanks = " \t\r\n";
    const size_t b = s.find_first_not_of(blanks);
    return b == std::string::npos ? std::string() : s.substr(b, s.find_last_not_of(blanks) - b + 1);
}

void setLangAlt(XmpPtr xmp, const char* name, const std::string& value) {
    // The whole alternative goes: a translation of the old text would outlive the change.
    xmp_delete_property(xmp, NS_DC, name);
    if (!value.empty()) {
        xmp_set_localized_text(xmp, NS_DC, name, "", "x-default", value.c_str(), 0);
    }
}

void setSimple(XmpPtr xmp, const char* ns, const char* name, const std::string& value) {
    xmp_delete_property(xmp, ns, name);
    if (!value.empty()) {
        xmp_set_property(xmp, ns, name, value.c_str(), 0);
    }
}

void setArray(XmpPtr xmp, const char* name, uint32_t form, const std::vector<std::string>& items) {
    xmp_delete_property(xmp, NS_DC, name);
    for (const std::string& item : items) {
        xmp_append_array_item(xmp, NS_DC, name, form, item.c_str(), 0);
    }
}

std::vector<std::string> keywordList(const std::string& keywords) {
    std::vector<std::string> words;
    size_t start = 0;
    while (start <= keywords.size()) {
        size_t end = keywords.find_first_of(",;", start);
        if (end == std::string::npos) {
            end = keywords.size();
        }
        if (std::string word = trimmed(keywords.substr(start, end - start)); !word.empty()) {
            words.push_back(word);
        }
        start = end + 1;
    }
    return words;
}

void applyField(XmpPtr xmp, const std::string& key, const std::string& rawValue) {
    const std::string value = xmlText(rawValue);
    if (key == "Title") {
        setLangAlt(xmp, "title", value);
    } else if (key == "Subject") {
        setLangAlt(xmp, "description", value);
    } else if (key == "Author") {
        // One entry: the field cannot tell a list of names from one name holding a comma.
        setArray(xmp, "creator", XMP_PROP_ARRAY_IS_ORDERED,
                 value.empty() ? std::vector<std::string>{} : std::vector{value});
    } else if (key == "Keywords") {
        setSimple(xmp, NS_PDF, "Keywords", value);
        setArray(xmp, "subject", XMP_PROP_VALUE_IS_ARRAY, keywordList(value));
    } else if (key == "Creator") {
        setSimple(xmp, NS_XAP, "CreatorTool", value);
    } else if (key == "Producer") {
        setSimple(xmp, NS_PDF, "Producer", value);
    } else if (key == "CreationDate" || key == "ModDate") {
        setSimple(xmp, NS_XAP, key == "ModDate" ? "ModifyDate" : "CreateDate",
                  XmpUpdate::isoDate(rawValue).value_or(std::string()));
    }
}

struct Wrapper {
    bool present = false;
    bool writable = true;
    size_t length = 0;  // from "<?xpacket begin" to the end of the closing "?>"
};

Wrapper wrapperOf(const std::string& packet) {
    Wrapper w;
    const size_t begin = packet.find("<?xpacket begin=");
    if (begin == std::string::npos) {
        return w;
    }
    w.present = true;
    const size_t end = packet.find("<?xpacket end=", begin);
    if (end == std::string::npos) {
        return w;
    }
    const size_t close = packet.find("?>", end);
    const size_t quote = end + std::strlen("<?xpacket end=") + 1;
    if (close == std::string::npos || quote >= close) {
        return w;
    }
    w.writable = packet[quote] != 'r';
    w.length = w.writable ? close + 2 - begin : 0;
    return w;
}

std::optional<std::string> serialized(XmpPtr xmp, const Wrapper& wrapper) {
    XmpText out(xmp_string_new());
    bool ok;
    if (!wrapper.present) {
        ok = xmp_serialize(xmp, out.get(), XMP_SERIAL_OMITPACKETWRAPPER, 0);
    } else if (!wrapper.writable) {
        ok = xmp_serialize(xmp, out.get(), XMP_SERIAL_READONLYPACKET, 0);
    } else {
        // The same length as before keeps in-place editing possible; a packet that has outgrown
        // it gets the default padding.
        ok = wrapper.length > 0 && xmp_serialize(xmp, out.get(), XMP_SERIAL_EXACTPACKETLENGTH,
                                                 static_cast<uint32_t>(wrapper.length));
        ok = ok || xmp_serialize(xmp, out.get(), 0, 0);
    }
    if (!ok) {
        return std::nullopt;
    }
    return std::string(xmp_string_cstr(out.get()), xmp_string_len(out.get()));
}

bool hasCounterpart(const std::string& infoKey) {
    for (const char* key : {"Title", "Subject", "Author", "Keywords", "Creator", "Producer",
                            "CreationDate", "ModDate"}) {
        if (infoKey == key) {
            return true;
        }
    }
    return false;
}

const char kPdfx[] = "http://ns.adobe.com/pdfx/1.3/";

// A document-information key as an XML name: what XML does not allow goes as "_xHHHH_", one for
// each code point.
std::string xmlName(const std::string& key) {
    const std::string utf8 = InfoFile::toUtf8(key);
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        const bool letter = std::isalpha(c) || c == '_';
        if (c < 0x80 && (letter || (!out.empty() && (std::isdigit(c) || c == '-' || c == '.')))) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        const size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        unsigned long point = length == 1 ? c : c & (0x7F >> length);
        for (size_t k = 1; k < length && i + k < utf8.size(); ++k) {
            point = (point << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        }
        char hex[16];
        std::snprintf(hex, sizeof hex, "_x%04lX_", point);
        out += hex;
        i += length;
    }
    return out;
}

// A value of its own kind as XMP text; nullopt for an array, dictionary or stream.
std::optional<std::string> simpleText(QPDFObjectHandle value) {
    if (value.isString()) {
        return value.getUTF8Value();
    }
    if (value.isName()) {
        return value.getName().substr(1);
    }
    if (value.isInteger() || value.isReal()) {
        return value.unparse();
    }
    if (value.isBool()) {
        return std::string(value.getBoolValue() ? "True" : "False");
    }
    return std::nullopt;
}

}  // namespace

// An /Info entry other than the eight, for the XMP of a file whose /Info cannot hold it.
struct XmpUpdate::Custom {
    std::string key;  // without the "/"
    std::string value;
    bool set = false;      // just set, so it wins over what the packet holds
    bool carried = false;  // out: the packet holds it now
};

std::optional<std::string> XmpUpdate::edited(const std::string& packet,
                                             const std::vector<InfoFile::Field>& fields,
                                             std::vector<Custom>* custom) {
    const QuietExempi quiet;
    // Exempi accepts any XML, giving an empty tree for what is not RDF; that is not our XMP.
    if (!initialised() || packet.find(kRdfNamespace) == std::string::npos) {
        return std::nullopt;
    }
    Xmp xmp(xmp_new_empty());
    if (!xmp || !xmp_parse(xmp.get(), packet.data(), packet.size())) {
        return std::nullopt;
    }
    for (const auto& [key, value] : fields) {
        applyField(xmp.get(), key, value);
    }
    if (custom) {
        XmpText prefix(xmp_string_new());
        xmp_register_namespace(kPdfx, "pdfx", prefix.get());
        for (Custom& entry : *custom) {
            const bool trapped = entry.key == "Trapped";
            const char* ns = trapped ? NS_PDF : kPdfx;
            const std::string name = trapped ? entry.key : xmlName(entry.key);
            entry.carried =
                (!entry.set && xmp_has_property(xmp.get(), ns, name.c_str())) ||
                xmp_set_property(xmp.get(), ns, name.c_str(), xmlText(entry.value).c_str(), 0);
        }
    }
    std::optional<std::string> out = serialized(xmp.get(), wrapperOf(packet));
    // Exempi writes some odd input back unescaped (an "&" in a namespace name); what it
    // cannot read back is not written.
    Xmp check(xmp_new_empty());
    if (!out || !check || !xmp_parse(check.get(), out->data(), out->size())) {
        return std::nullopt;
    }
    return out;
}

std::string XmpUpdate::customName(const std::string& key) {
    return key == "Trapped" ? "pdf:Trapped" : "pdfx:" + xmlName(key);
}

bool XmpUpdate::initialise() {
    static const bool ok = xmp_init();
    return ok;
}

bool XmpUpdate::touches(const std::vector<InfoFile::Field>& fields) {
    for (const auto& field : fields) {
        if (hasCounterpart(field.first)) {
            return true;
        }
    }
    return false;
}

std::optional<std::string> XmpUpdate::isoDate(const std::string& pdfDate) {
    const std::optional<PdfDate> date = PdfDate::read(pdfDate);
    return date ? std::optional<std::string>(date->xmp()) : std::nullopt;
}

std::optional<std::string> XmpUpdate::packetOf(QPDFObjectHandle stream) {
    BoundedSink sink;
    try {
        bool decoded = false;
        if (stream.pipeStreamData(&sink, &decoded, 0, qpdf_dl_generalized, true) && decoded) {
            return std::move(sink.text);
        }
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

std::optional<std::string> XmpUpdate::updatedPacket(const std::string& packet,
                                                    const std::vector<InfoFile::Field>& fields) {
    return edited(packet, fields, nullptr);
}

XmpUpdate::Result XmpUpdate::apply(QPDF& pdf, const std::vector<InfoFile::Field>& fields) {
    QPDFObjectHandle metadata = pdf.getRoot().getKey("/Metadata");
    if (!metadata.isStream()) {
        return Result::NoMetadata;
    }
    if (!touches(fields)) {
        return Result::NothingToChange;
    }
    const std::optional<std::string> packet = packetOf(metadata);
    std::optional<std::string> updated;
    if (packet) {
        updated = updatedPacket(*packet, fields);
    }
    if (!updated) {
        return Result::LeftAsItWas;
    }
    // Uncompressed, so the packet stays findable by tools that scan files for it.
    metadata.replaceStreamData(*updated, QPDFObjectHandle::newNull(), QPDFObjectHandle::newNull());
    metadata.getDict().removeKey("/DL");
    return Result::Updated;
}

int XmpUpdate::pdfaPart(const std::string& packet) {
    if (packet.find("http://www.aiim.org/pdfa/ns/id/") == std::string::npos) {
        return 0;
    }
    for (const auto& [name, value] : properties(packet).value_or(std::vector<Property>{})) {
        if (name == "pdfaid:part") {
            return std::atoi(value.c_str());
        }
    }
    return 0;
}

std::optional<std::string> XmpUpdate::pdfaPacket(const std::string& packet, QPDFObjectHandle info,
                                                 const std::vector<InfoFile::Field>& changed,
                                                 bool pieceInfo) {
    const int part = pdfaPart(packet);
    if (part < 1 || part > 4 || !info.isDictionary()) {
        return std::nullopt;
    }
    const std::vector<InfoFile::Field> held =
        fieldValues(packet).value_or(std::vector<InfoFile::Field>{});
    const auto in = [](const std::vector<InfoFile::Field>& fields, const std::string& key) {
        return std::any_of(fields.begin(), fields.end(), [&](const InfoFile::Field& f) {
            return f.first == key && !f.second.empty();
        });
    };
    const auto set = [&](const std::string& key) {
        return std::any_of(changed.begin(), changed.end(),
                           [&](const InfoFile::Field& f) { return f.first == key; });
    };
    std::vector<InfoFile::Field> xmp;
    std::vector<std::string> dropped;
    for (const char* key : {"Title", "Subject", "Author", "Keywords", "Creator", "Producer",
                            "CreationDate", "ModDate"}) {
        QPDFObjectHandle entry = info.getKey(std::string("/") + key);
        if (!entry.isString()) {
            continue;
        }
        const std::string value = entry.getUTF8Value();
        const bool date = std::strcmp(key, "CreationDate") == 0 || std::strcmp(key, "ModDate") == 0;
        const bool holdable = !value.empty() && (!date || isoDate(value));
        // PDF/A-4 allows /Info only beside a /PieceInfo, and then with /ModDate alone, a date.
        const bool infoKeeps =
            part < 4 || (pieceInfo && holdable && std::strcmp(key, "ModDate") == 0);
        if (!infoKeeps) {
            dropped.emplace_back(key);
            // XMP wins over a value /Info kept beside it, unless that value was just set.
            if (set(key) || (holdable && !in(held, key))) {
                xmp.emplace_back(key, holdable ? value : std::string());
            }
            continue;
        }
        if (!holdable) {
            dropped.emplace_back(key);
        }
        xmp.emplace_back(key, holdable ? value : std::string());
    }
    // Other entries go to XMP as custom properties, as ExifTool and Acrobat keep them; one XMP
    // cannot hold (an array, a dictionary) stays where it is rather than be lost.
    std::vector<Custom> custom;
    for (const std::string& key : part >= 4 ? info.getKeys() : std::set<std::string>()) {
        const std::optional<std::string> text = simpleText(info.getKey(key));
        if (text && !hasCounterpart(key.substr(1))) {
            custom.push_back({key.substr(1), *text, set(key.substr(1))});
        }
    }
    std::optional<std::string> out = edited(packet, xmp, &custom);
    if (out) {
        for (const std::string& key : dropped) {
            info.removeKey("/" + key);
        }
        for (const Custom& entry : custom) {
            if (entry.carried) {
                info.removeKey("/" + entry.key);
            }
        }
    }
    return out;
}

std::vector<std::string> XmpUpdate::keywordList(const std::string& keywords) {
    return ::keywordList(keywords);
}

namespace {

// The parsed packet, or null when it is not XMP.
Xmp parsed(const std::string& packet) {
    if (!initialised() || packet.find(kRdfNamespace) == std::string::npos) {
        return nullptr;
    }
    Xmp xmp(xmp_new_empty());
    if (!xmp || !xmp_parse(xmp.get(), packet.data(), packet.size())) {
        return nullptr;
    }
    return xmp;
}

// "dc:creator[2]/?xml:lang" is dc:creator's.
std::string topName(const std::string& path) {
    return path.substr(0, path.find_first_of("[/"));
}

struct Leaf {
    std::string schema;
    std::string path;
    std::string value;
};

std::vector<Leaf> leaves(XmpPtr xmp) {
    std::vector<Leaf> out;
    std::unique_ptr<_XmpIterator, bool (*)(XmpIteratorPtr)> it(
        xmp_iterator_new(xmp, nullptr, nullptr, XMP_ITER_JUSTLEAFNODES), xmp_iterator_free);
    XmpText schema(xmp_string_new()), path(xmp_string_new()), value(xmp_string_new());
    uint32_t options = 0;
    while (it && xmp_iterator_next(it.get(), schema.get(), path.get(), value.get(), &options)) {
        if (XMP_IS_PROP_QUALIFIER(options) || xmp_string_len(path.get()) == 0) {
            continue;
        }
        out.push_back({xmp_string_cstr(schema.get()), xmp_string_cstr(path.get()),
                       xmp_string_cstr(value.get())});
    }
    return out;
}

}  // namespace

std::optional<std::vector<InfoFile::Field>> XmpUpdate::fieldValues(const std::string& packet) {
    const QuietExempi quiet;
    const Xmp xmp = parsed(packet);
    if (!xmp) {
        return std::nullopt;
    }
    XmpText value(xmp_string_new()), lang(xmp_string_new());
    uint32_t options = 0;
    const auto text = [&] { return std::string(xmp_string_cstr(value.get())); };
    // A language alternative's x-default entry (Exempi falls back to its first); a plain
    // property as it is.
    const auto single = [&](const char* ns, const char* name) -> std::optional<std::string> {
        if (xmp_get_localized_text(xmp.get(), ns, name, "", "x-default", lang.get(), value.get(),
                                   &options) ||
            (xmp_get_property(xmp.get(), ns, name, value.get(), &options) &&
             !XMP_IS_PROP_ARRAY(options) && !XMP_IS_PROP_STRUCT(options))) {
            return text();
        }
        return std::nullopt;
    };
    // An array's items as ExifTool lists them, with ", ".
    const auto items = [&](const char* ns, const char* name) -> std::optional<std::string> {
        std::optional<std::string> joined;
        for (int32_t i = 1; xmp_get_array_item(xmp.get(), ns, name, i, value.get(), &options);
             ++i) {
            joined = joined ? *joined + ", " + text() : text();
        }
        return joined;
    };
    const std::pair<const char*, std::optional<std::string>> found[] = {
        {"Title", single(NS_DC, "title")},
        {"Subject", single(NS_DC, "description")},
        {"Author", items(NS_DC, "creator")},
        {"Keywords",
         single(NS_PDF, "Keywords") ? single(NS_PDF, "Keywords") : items(NS_DC, "subject")},
        {"Creator", single(NS_XAP, "CreatorTool")},
        {"Producer", single(NS_PDF, "Producer")},
        {"CreationDate", single(NS_XAP, "CreateDate")},
        {"ModDate", single(NS_XAP, "ModifyDate")},
    };
    std::vector<InfoFile::Field> fields;
    for (const auto& [key, held] : found) {
        if (held) {
            fields.emplace_back(key, *held);
        }
    }
    return fields;
}

std::optional<std::vector<XmpUpdate::Property>> XmpUpdate::properties(const std::string& packet) {
    const QuietExempi quiet;
    const Xmp xmp = parsed(packet);
    if (!xmp) {
        return std::nullopt;
    }
    std::vector<Property> out;
    for (const Leaf& leaf : leaves(xmp.get())) {
        out.emplace_back(topName(leaf.path), leaf.value);
    }
    return out;
}

namespace {

// 16 bytes as a UUID URN, as XMP writers spell IDs.
std::string uuid(const std::string& bytes) {
    std::string out = "uuid:";
    char hex[3];
    for (size_t i = 0; i < 16 && i < bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) {
            out += '-';
        }
        std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(bytes[i]));
        out += hex;
    }
    return out;
}

}  // namespace

std::optional<std::string> XmpUpdate::identificationPacket(
    const std::string& packet, const std::vector<InfoFile::Field>& info,
    const std::optional<std::string>& fileId) {
    static const char* const kKept[] = {
        "http://www.aiim.org/pdfa/ns/id/",        "http://www.aiim.org/pdfua/ns/id/",
        "http://www.aiim.org/pdfa/ns/extension/", "http://www.aiim.org/pdfa/ns/schema#",
        "http://www.aiim.org/pdfa/ns/property#",  "http://www.aiim.org/pdfa/ns/type#",
        "http://www.aiim.org/pdfa/ns/field#"};
    const QuietExempi quiet;
    const Xmp xmp = parsed(packet);
    if (!xmp) {
        return std::nullopt;
    }
    bool declares = false;
    std::vector<std::pair<std::string, std::string>> gone;
    for (const Leaf& leaf : leaves(xmp.get())) {
        const std::string name = topName(leaf.path);
        if (leaf.schema == kKept[0] || leaf.schema == kKept[1]) {
            declares =
                declares || (name.size() >= 5 && name.compare(name.size() - 5, 5, ":part") == 0);
        }
        if (std::find(std::begin(kKept), std::end(kKept), leaf.schema) == std::end(kKept)) {
            gone.emplace_back(leaf.schema, name.substr(name.find(':') + 1));
        }
    }
    if (!declares) {
        return std::nullopt;
    }
    std::vector<std::string> ids;
    for (const auto& [schema, name] : gone) {
        xmp_delete_property(xmp.get(), schema.c_str(), name.c_str());
        if (schema == kXmpMM && (name == "DocumentID" || name == "InstanceID")) {
            ids.push_back(name);
        }
    }
    for (const std::string& name : fileId ? ids : std::vector<std::string>()) {
        std::string bytes = *fileId;
        if (name == "InstanceID") {
            unsigned char fresh[16];
            QUtil::initializeWithRandomBytes(fresh, sizeof fresh);
            bytes.assign(reinterpret_cast<const char*>(fresh), sizeof fresh);
        }
        xmp_set_property(xmp.get(), kXmpMM, name.c_str(), uuid(bytes).c_str(), 0);
    }
    for (const auto& [key, value] : info) {
        applyField(xmp.get(), key, value);
    }
    Wrapper wrapper;
    wrapper.present = true;
    return serialized(xmp.get(), wrapper);
}
