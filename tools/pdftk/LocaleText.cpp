// SPDX-License-Identifier: GPL-3.0-or-later
#include "LocaleText.h"

#include <iconv.h>
#include <langinfo.h>

#include <algorithm>
#include <clocale>
#include <cstring>

LocaleText::LocaleText() {
    std::setlocale(LC_CTYPE, "");
    const std::string codeset = nl_langinfo(CODESET);
    if (codeset != "UTF-8" && codeset != "utf8" && codeset != "ANSI_X3.4-1968" &&
        codeset != "ASCII") {
        codeset_ = codeset;
    }
}

std::string LocaleText::fromUtf8(const std::string& text) const {
    if (isUtf8()) {
        return text;
    }
    iconv_t cd = iconv_open(codeset_.c_str(), "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        return text;
    }
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        size_t len = 1;
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead >= 0xF0) {
            len = 4;
        } else if (lead >= 0xE0) {
            len = 3;
        } else if (lead >= 0xC0) {
            len = 2;
        }
        len = std::min(len, text.size() - i);
        std::string in = text.substr(i, len);
        char buffer[16];
        char* inPtr = in.data();
        size_t inLeft = in.size();
        char* outPtr = buffer;
        size_t outLeft = sizeof buffer;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1)) {
            out.append(buffer, outPtr);
        } else {
            // Decode the code point by hand for the entity.
            char32_t c = len == 1 ? lead : lead & (0x7F >> len);
            for (size_t k = 1; k < len; ++k) {
                c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
            }
            out += "&#" + std::to_string(static_cast<unsigned long>(c)) + ";";
        }
        i += len;
    }
    iconv_close(cd);
    return out;
}
