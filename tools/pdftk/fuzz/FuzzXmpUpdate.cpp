// SPDX-License-Identifier: GPL-3.0-or-later
// The XMP update on any packet and fields: no crash, and an updated packet parses again and
// holds the values given. The input is the packet, a NUL byte, then an info file's text. The
// packet is also given to the update as a catalog's /Metadata stream, raw or as data for a
// decoding filter.
#include "InfoFile.h"
#include "XmpUpdate.h"

#include <exempi/xmp.h>
#include <exempi/xmpconsts.h>

#include <qpdf/QPDF.hh>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>

namespace {

[[noreturn]] void fault(const std::string& what, const std::string& packet) {
    std::fprintf(stderr, "%s\n--- packet ---\n%s\n", what.c_str(), packet.c_str());
    std::abort();
}

// The document's stream after the update, read back.
void updateAsStream(const std::string& packet, const std::vector<InfoFile::Field>& fields,
                    const std::optional<std::string>& updated) {
    static const char* const filters[] = {nullptr, "/FlateDecode", "/LZWDecode", "/ASCII85Decode",
                                          "/ASCIIHexDecode"};
    const char* filter = filters[packet.size() % std::size(filters)];
    QPDF pdf;
    pdf.emptyPDF();
    pdf.setSuppressWarnings(true);
    QPDFObjectHandle stream = QPDFObjectHandle::newStream(&pdf);
    stream.replaceStreamData(
        packet, filter ? QPDFObjectHandle::newName(filter) : QPDFObjectHandle::newNull(),
        QPDFObjectHandle::newNull());
    pdf.getRoot().replaceKey("/Metadata", stream);
    const XmpUpdate::Result result = XmpUpdate::apply(pdf, fields);
    if (!filter && result == XmpUpdate::Result::Updated &&
        (!updated || stream.getRawStreamData()->getSize() != updated->size())) {
        fault("the stream does not hold the updated packet", packet);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const size_t nul = bytes.find('\0');
    const std::string packet = bytes.substr(0, nul);
    const auto fields =
        InfoFile::parse(nul == std::string::npos ? std::string() : bytes.substr(nul + 1));

    const auto updated = XmpUpdate::updatedPacket(packet, fields);
    updateAsStream(packet, fields, updated);
    for (const auto& [key, value] : fields) {
        if ((key == "CreationDate" || key == "ModDate") && XmpUpdate::isoDate(value)) {
            XmpDateTime date;
            XmpPtr probe = xmp_new_empty();
            const bool ok = xmp_set_property(probe, NS_XAP, "ModifyDate",
                                             XmpUpdate::isoDate(value)->c_str(), 0) &&
                            xmp_get_property_date(probe, NS_XAP, "ModifyDate", &date, nullptr);
            xmp_free(probe);
            if (!ok) {
                fault("not an XMP date: " + *XmpUpdate::isoDate(value), value);
            }
        }
    }
    if (!updated) {
        return 0;
    }
    std::streambuf* saved = std::cerr.rdbuf(nullptr);
    XmpPtr xmp = xmp_new_empty();
    const bool parsed = xmp_parse(xmp, updated->data(), updated->size());
    std::cerr.rdbuf(saved);
    std::cerr.clear();
    if (!parsed) {
        xmp_free(xmp);
        fault("the updated packet does not parse", *updated);
    }
    // The last Producer given, as plain text without controls, is what the packet must hold.
    std::string producer;
    bool given = false;
    for (const auto& [key, value] : fields) {
        if (key == "Producer") {
            producer = value;
            given = true;
        }
    }
    // Controls, DEL and U+Fxxx (U+FFFE, U+FFFF among them) are the characters XMP may not carry.
    const bool plain = std::none_of(producer.begin(), producer.end(), [](char c) {
        return (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r') ||
               c == '\x7F' || c == '\xEF';
    });
    if (given && plain) {
        XmpStringPtr value = xmp_string_new();
        const bool found = xmp_get_property(xmp, NS_PDF, "Producer", value, nullptr);
        const std::string read = found ? xmp_string_cstr(value) : "";
        xmp_string_free(value);
        if (found == producer.empty() || read != producer) {
            xmp_free(xmp);
            fault("pdf:Producer reads back as \"" + read + "\", not \"" + producer + "\"",
                  *updated);
        }
    }
    xmp_free(xmp);
    return 0;
}
