#include "InfoDump.h"

#include "LocaleText.h"

#include <qpdf/QUtil.hh>

namespace {

// A value stays on its line: line breaks become the entities update_info reads back.
std::string oneLineValue(const std::string& value) {
    std::string out;
    for (char c : value) {
        if (c == '\n') {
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

std::string InfoDump::text(QPDF& pdf, int pages, const LocaleText& locale) {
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
    return out;
}
