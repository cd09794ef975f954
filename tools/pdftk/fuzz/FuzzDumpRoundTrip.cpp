// SPDX-License-Identifier: GPL-3.0-or-later
// Values set in /Info, dumped and read back as an info file, come back as they were set.
// The input is the values, separated by NUL bytes, given in turn to the keys below.
#include "InfoDump.h"
#include "InfoFile.h"
#include "LocaleText.h"

#include <qpdf/QPDF.hh>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace {

const char* const kKeys[] = {"Title",    "Subject",      "Author",  "Keywords", "Creator",
                             "Producer", "CreationDate", "ModDate", "Custom"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const LocaleText locale;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::map<std::string, std::string> set;
    size_t start = 0;
    for (size_t k = 0; start <= bytes.size() && k < std::size(kKeys); ++k) {
        size_t end = bytes.find('\0', start);
        if (end == std::string::npos) {
            end = bytes.size();
        }
        set[kKeys[k]] = InfoFile::toUtf8(bytes.substr(start, end - start));
        start = end + 1;
    }

    QPDF pdf;
    pdf.emptyPDF();
    QPDFObjectHandle info = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
    for (const auto& [key, value] : set) {
        info.replaceKey("/" + key, QPDFObjectHandle::newUnicodeString(value));
    }
    pdf.getTrailer().replaceKey("/Info", info);

    std::map<std::string, std::string> back;
    for (const auto& [key, value] : InfoFile::parse(InfoDump::text(pdf, 1, locale))) {
        back[key] = value;
    }
    if (back != set) {
        for (const auto& [key, value] : set) {
            if (back[key] != value) {
                std::fprintf(stderr, "%s: set \"%s\", read back \"%s\"\n", key.c_str(),
                             value.c_str(), back[key].c_str());
            }
        }
        std::abort();
    }
    return 0;
}
