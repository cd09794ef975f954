// SPDX-License-Identifier: GPL-3.0-or-later
#include "TerminalText.h"

#include "PathHelpers.h"

#include <QList>

#include <unistd.h>

namespace {

// A name's characters with the bytes each stands for; a byte kept from a name that is not
// UTF-8 is one character that cannot be printed.
struct Character {
    char32_t code;
    QByteArray bytes;
    bool printable;
};

QList<Character> characters(const QString& text) {
    QList<Character> list;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length =
            text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2
                                                                                             : 1;
        const QString one = text.mid(i, length);
        const char32_t code =
            length == 2 ? QChar::surrogateToUcs4(text[i], text[i + 1]) : text[i].unicode();
        // Qt's table, not the C library's: format characters such as U+202E, which reorder
        // what follows on screen, are escaped too (ls prints them as they are).
        const bool printable =
            !text[i].isSurrogate() || length == 2 ? code >= 0x20 && QChar::isPrint(code) : false;
        list.append({code, NameToBytes(one), printable});
        i += length;
    }
    return list;
}

QString escapes(const QByteArray& bytes) {
    QString text;
    for (const char byte : bytes) {
        const char* named = nullptr;
        switch (byte) {
            case '\a':
                named = "\\a";
                break;
            case '\b':
                named = "\\b";
                break;
            case '\t':
                named = "\\t";
                break;
            case '\n':
                named = "\\n";
                break;
            case '\v':
                named = "\\v";
                break;
            case '\f':
                named = "\\f";
                break;
            case '\r':
                named = "\\r";
                break;
            default:
                break;
        }
        text += named ? QString::fromLatin1(named)
                      : QStringLiteral("\\%1").arg(uint(uchar(byte)), 3, 8, QLatin1Char('0'));
    }
    return text;
}

// Special to a shell wherever it stands; "#" and "~" at the start, "{" and "}" alone.
bool special(char32_t c, qsizetype at, qsizetype count) {
    switch (c) {
        case '#':
        case '~':
            return at == 0;
        case '{':
        case '}':
            return count == 1;
        default:
            return c < 0x80 && QByteArrayView(" !\"$&'()*;<=>?[\\^`|").contains(char(c));
    }
}

// Safe between double quotes as well: ls then prefers "it's" to 'it'\''s'.
bool doubleQuotable(char32_t c, qsizetype at, qsizetype count) {
    return c == ' ' || c == '\'' || (at == 0 && (c == '#' || c == '~')) ||
           (count == 1 && (c == '{' || c == '}')) || !special(c, at, count);
}

}  // namespace

TerminalText::TerminalText(int fd) : terminal_(::isatty(fd) == 1) {}

QString TerminalText::name(const QString& path) const {
    return terminal_ ? shellEscaped(path) : path;
}

QString TerminalText::text(const QString& text) const {
    if (!terminal_) {
        return text;
    }
    QString shown;
    for (const Character& c : characters(text)) {
        shown += c.printable ? QString::fromUtf8(c.bytes) : escapes(c.bytes);
    }
    return shown;
}

QString TerminalText::shellEscaped(const QString& path) {
    const QList<Character> list = characters(path);
    const qsizetype count = list.size();
    bool quoted = count == 0;
    bool doubled = true;
    bool apostrophe = false;
    for (qsizetype i = 0; i < count; ++i) {
        const Character& c = list[i];
        quoted = quoted || !c.printable || special(c.code, i, count);
        doubled = doubled && c.printable && doubleQuotable(c.code, i, count);
        apostrophe = apostrophe || c.code == '\'';
    }
    if (!quoted) {
        return path;
    }
    if (apostrophe && doubled) {
        return QLatin1Char('"') + path + QLatin1Char('"');
    }
    // Printable runs in '...', the others in $'...': 'a'$'\n''b'.
    QString shown = QStringLiteral("'");
    bool escaping = false;
    for (const Character& c : list) {
        if (c.printable) {
            if (escaping) {
                shown += QStringLiteral("''");
                escaping = false;
            }
            shown += c.code == '\'' ? QStringLiteral("'\\''") : QString::fromUtf8(c.bytes);
        } else {
            if (!escaping) {
                shown += QStringLiteral("'$'");
                escaping = true;
            }
            shown += escapes(c.bytes);
        }
    }
    return shown + QLatin1Char('\'');
}
