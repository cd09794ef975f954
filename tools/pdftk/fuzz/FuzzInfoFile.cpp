// SPDX-License-Identifier: GPL-3.0-or-later
// The info-file reader on any bytes: no crash, and what it gives back is clean UTF-8.
#include "InfoFile.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    for (const auto& [key, value] : InfoFile::parse(bytes)) {
        // Valid UTF-8 passes through toUtf8 unchanged, so a second pass must change nothing.
        if (key.empty() || InfoFile::toUtf8(key) != key || InfoFile::toUtf8(value) != value) {
            std::abort();
        }
    }
    const std::string utf8 = InfoFile::toUtf8(bytes);
    if (InfoFile::toUtf8(utf8) != utf8 ||
        InfoFile::toUtf8(InfoFile::decodeEntities(utf8)) != InfoFile::decodeEntities(utf8)) {
        std::abort();
    }
    return 0;
}
