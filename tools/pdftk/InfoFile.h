// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <utility>
#include <vector>

// The info text given to update_info: "InfoKey: K" / "InfoValue: V" pairs, with or without
// "InfoBegin" lines. Keys and values come out as UTF-8 with entities decoded.
class InfoFile {
public:
    using Field = std::pair<std::string, std::string>;

    // Throws ToolkitError when the file cannot be read.
    static std::vector<Field> read(const std::string& path);
    static std::vector<Field> parse(const std::string& bytes);

    // Valid UTF-8 sequences are kept; every other byte is read as Windows-1252.
    static std::string toUtf8(const std::string& bytes);
    // &#NNN; &#xHH; &amp; &lt; &gt; &quot; &apos; — anything else stays as written.
    static std::string decodeEntities(const std::string& text);
};
