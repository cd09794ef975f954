// SPDX-License-Identifier: GPL-3.0-or-later
#include "InfoDump.h"

#include "InfoFile.h"
#include "LocaleText.h"

#include <qpdf/QUtil.hh>

namespace {

// update_info decodes entities, so an "&" that starts one is written as "&amp;".
bool startsEntity(const std::string& value, size_t at) {
    const std::string tail = value.substr(at, 12);
    return InfoFile::decodeEntities(tail) != "&" + InfoFile::decodeEntities(tail.substr(1));
}

// A value stays on its line, and reads back as it was: line breaks become the entities
// update_info decodes.
std::string oneLineValue(const std::string& value) {
    std::string out;
    for (size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c == '&' && startsEntity(value, i)) {
            out += "&amp;";
        } else if (c == '\n') {
            out += "&#10;";
        } else if (c == '\r') {
            out += "&#13;";
        } else {
            out += c;
        }
    }
    return out;
}

std::string idPart(QPDFObjectHandle trailer, int index) {
    QPDFObjectHandle id = trailer.getKey("/ID");
    if (!id.isArray() || id.getArrayNItems() <= index || !id.getArrayItem(index).isString()) {
        return {};
    }
    return QUtil::hex_encode(id.getArrayItem(index).getStringValue());
}

}  // namespace

std::string InfoDump::text(QPDF& pdf, int pages, const LocaleText& locale,
                           const std::vector<std::string>& findings,
                           const std::vector<InfoFile::Field>& xmp) {
    const char* eol = "\r\n";
    std::string out;
    QPDFObjectHandle trailer = pdf.getTrailer();
    QPDFObjectHandle info = trailer.getKey("/Info");
    if (info.isDictionary()) {
        for (const std::string& key : info.getKeys()) {
            QPDFObjectHandle value = info.getKey(key);
            if (!value.isString()) {
                continue;
            }
            out += "InfoBegin";
            out += eol;
            out += "InfoKey: " + locale.fromUtf8(oneLineValue(key.substr(1))) + eol;
            out += "InfoValue: " + locale.fromUtf8(oneLineValue(value.getUTF8Value())) + eol;
        }
    }
    out += "PdfID0: " + idPart(trailer, 0) + eol;
    out += "PdfID1: " + idPart(trailer, 1) + eol;
    out += "NumberOfPages: " + std::to_string(pages) + eol;
    for (const std::string& finding : findings) {
        out += "HiddenMetadata: " + locale.fromUtf8(oneLineValue(finding)) + eol;
    }
    for (const auto& [key, value] : xmp) {
        out += "XmpKey: " + key + eol;
        out += "XmpValue: " + locale.fromUtf8(oneLineValue(value)) + eol;
    }
    return out;
}
