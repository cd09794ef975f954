// SPDX-License-Identifier: GPL-3.0-or-later
#include "InfoFile.h"

#include "ToolkitError.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

namespace {

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Windows-1252 for 0x80..0x9F; the five bytes it leaves undefined map to the C1 controls, as
// Windows itself does, so no byte ever becomes U+FFFD.
char32_t fromWindows1252(unsigned char b) {
    static const char16_t high[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    return (b >= 0x80 && b < 0xA0) ? high[b - 0x80] : b;
}

// Length of the valid UTF-8 sequence at s[i], or 0 (overlong forms and surrogates refused).
size_t validSequence(const std::string& s, size_t i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b = byte(i);
    size_t len;
    char32_t c;
    if (b < 0x80) {
        return 1;
    } else if (b >= 0xC2 && b <= 0xDF) {
        len = 2;
        c = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
        len = 3;
        c = b & 0x0F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        len = 4;
        c = b & 0x07;
    } else {
        return 0;
    }
    if (i + len > s.size()) {
        return 0;
    }
    for (size_t k = 1; k < len; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            return 0;
        }
        c = (c << 6) | (byte(i + k) & 0x3F);
    }
    if ((len == 3 && c < 0x800) || (len == 4 && (c < 0x10000 || c > 0x10FFFF)) ||
        (c >= 0xD800 && c <= 0xDFFF)) {
        return 0;
    }
    return len;
}

bool isCodePoint(unsigned long c) {
    return c > 0 && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
}

std::string afterPrefix(const std::string& line, const char* prefix) {
    return line.substr(std::strlen(prefix));
}

bool startsWith(const std::string& s, const char* prefix) {
    return s.compare(0, std::strlen(prefix), prefix) == 0;
}

std::string trimmed(const std::string& s) {
    const size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) {
        return {};
    }
    return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

}  // namespace

std::string InfoFile::toUtf8(const std::string& bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size();) {
        if (const size_t len = validSequence(bytes, i)) {
            out.append(bytes, i, len);
            i += len;
        } else {
            appendUtf8(out, fromWindows1252(static_cast<unsigned char>(bytes[i])));
            ++i;
        }
    }
    return out;
}

std::string InfoFile::decodeEntities(const std::string& text) {
    static const std::pair<const char*, char> named[] = {
        {"amp;", '&'}, {"lt;", '<'}, {"gt;", '>'}, {"quot;", '"'}, {"apos;", '\''}};
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '&') {
            out += text[i++];
            continue;
        }
        // Only the next ten characters can close an entity; looking further made a long run of
        // '&' quadratic.
        const size_t near = std::string_view(text).substr(i, 11).find(';');
        const size_t semi = near == std::string_view::npos ? std::string::npos : i + near;
        bool done = false;
        if (semi != std::string::npos && semi - i <= 10 && text.compare(i + 1, 1, "#") == 0) {
            const bool hex = semi > i + 2 && (text[i + 2] == 'x' || text[i + 2] == 'X');
            const size_t first = i + (hex ? 3 : 2);
            const std::string digits = text.substr(first, semi - first);
            const char* allowed = hex ? "0123456789abcdefABCDEF" : "0123456789";
            if (!digits.empty() && digits.find_first_not_of(allowed) == std::string::npos) {
                const unsigned long c = std::stoul(digits, nullptr, hex ? 16 : 10);
                if (isCodePoint(c)) {
                    appendUtf8(out, static_cast<char32_t>(c));
                    i = semi + 1;
                    done = true;
                }
            }
        } else {
            for (const auto& [name, c] : named) {
                if (text.compare(i + 1, std::strlen(name), name) == 0) {
                    out += c;
                    i += 1 + std::strlen(name);
                    done = true;
                    break;
                }
            }
        }
        if (!done) {
            out += text[i++];
        }
    }
    return out;
}

std::vector<InfoFile::Field> InfoFile::parse(const std::string& bytes) {
    std::string text = bytes;
    if (startsWith(text, "\xEF\xBB\xBF")) {
        text.erase(0, 3);
    }
    text = toUtf8(text);

    std::vector<Field> fields;
    std::string key;
    bool haveKey = false;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        std::string line = text.substr(at, end - at);
        at = end + 1;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (startsWith(line, "InfoBegin")) {
            haveKey = false;
        } else if (startsWith(line, "InfoKey:")) {
            // A key without a value is dropped when the next key comes.
            key = decodeEntities(trimmed(afterPrefix(line, "InfoKey:")));
            haveKey = !key.empty();
        } else if (startsWith(line, "InfoValue:")) {
            if (haveKey) {
                std::string value = afterPrefix(line, "InfoValue:");
                if (startsWith(value, " ")) {
                    value.erase(0, 1);
                }
                fields.emplace_back(key, decodeEntities(value));
                haveKey = false;
            }
        }
    }
    return fields;
}

std::vector<InfoFile::Field> InfoFile::read(const std::string& path) {
    // Read plainly: a stream's locale and buffers cost more than a small file's whole update.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        throw ToolkitError("cannot read info file " + path + ": " + std::strerror(errno));
    }
    std::string bytes;
    char chunk[16384];
    ssize_t n;
    while ((n = ::read(fd, chunk, sizeof chunk)) != 0) {
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            ::close(fd);
            throw ToolkitError("cannot read info file " + path + ": read error");
        }
        bytes.append(chunk, size_t(n));
    }
    ::close(fd);
    return parse(bytes);
}
