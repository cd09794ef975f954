// SPDX-License-Identifier: GPL-3.0-or-later
#include "PathHelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

QChar NativeSeparator() {
    return QDir::separator();
}

bool FileExists(const QString& path) {
    // An empty path, or one ending in a separator, is turned down before stat, which would
    // otherwise succeed for a folder written with its trailing separator. stat follows links, so a
    // link whose target is gone gives false.
    if (path.isEmpty() || path.endsWith(NativeSeparator())) {
        return false;
    }
    // By the name's own bytes: QFileInfo would look at a decoded look-alike.
    struct stat st {};
    return ::stat(NameToBytes(path).constData(), &st) == 0;
}

QString FileNameOf(const QString& path) {
    // When there is no separator, lastIndexOf gives -1 and the +1 makes it 0, so "a.pdf" comes
    // back whole; "/d/a.pdf" gives "a.pdf".
    return path.mid(path.lastIndexOf(NativeSeparator()) + 1);
}

QString StripExtension(const QString& fileName) {
    // Only the last dot counts: "a.tar.gz" gives "a.tar" and ".hidden" gives an empty string.
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? fileName : fileName.left(dot);
}

void DeleteFileQuietly(const QString& path) {
    if (!path.isEmpty()) {
        QFile::remove(path);
    }
}

QString JoinPath(const QString& folder, const QString& name) {
    QString joined = folder + NativeSeparator() + name;
#ifdef Q_OS_WIN
    // Joining the drive root "C:\" with "a.pdf" gives "C:\\a.pdf"; the colon followed by two
    // backslashes is cut to one, giving "C:\a.pdf".
    joined.replace(QStringLiteral(":\\\\"), QStringLiteral(":\\"));
#else
    // Joining the root "/" with "a.pdf" gives "//a.pdf", and the first character is dropped to
    // give "/a.pdf". Any joined path that begins with two slashes loses one.
    if (joined.startsWith(QStringLiteral("//"))) {
        joined.remove(0, 1);
    }
#endif
    return joined;
}

QString WithoutPath(const QString& text, const QString& path) {
    if (path.isEmpty()) {
        return text;
    }
    const QString colon = QStringLiteral(": ");
    const qsizetype at = text.indexOf(path + colon);
    // The text after "path: " must not be empty. For "cannot open /d/a.pdf: it is a folder", at is
    // 12 and the path is 8 long, so mid(22) is "it is a folder".
    if (at >= 0 && at + path.size() + colon.size() < text.size()) {
        return text.mid(at + path.size() + colon.size());
    }
    // At least one character must stay before ": path", so a text that is only ": /d/a.pdf" falls
    // through to the replacement below.
    if (text.endsWith(colon + path) && text.size() > colon.size() + path.size()) {
        return text.left(text.size() - colon.size() - path.size());
    }
    QString named = text;
    // Every occurrence of the path is replaced, not only the first.
    return named.replace(path, QStringLiteral("the file"));
}

namespace {

// Bytes 0x80 to 0xFF map to U+DC80 to U+DCFF. Bytes below 0x80 always decode, so they are never
// kept.
constexpr char16_t kKeptByte = 0xDC00;

bool keptByte(QChar c) {
    return c.unicode() >= 0xDC80 && c.unicode() <= 0xDCFF;
}

// The length of the valid UTF-8 sequence at `at`, or 0.
int validSequence(const QByteArray& bytes, qsizetype at) {
    // The cast is needed because QByteArray's char may be signed, which would break the
    // comparisons below.
    const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) {
        return 1;
    }
    // Leads 0x80 to 0xC1 (continuation bytes and overlong two-byte leads) and 0xF5 to 0xFF give
    // length 0.
    const int length = lead >= 0xC2 && lead <= 0xDF   ? 2
                       : lead >= 0xE0 && lead <= 0xEF ? 3
                       : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                      : 0;
    // A sequence cut short by the end of the bytes is not valid.
    if (length == 0 || at + length > bytes.size()) {
        return 0;
    }
    for (int k = 1; k < length; ++k) {
        if ((byte(at + k) & 0xC0) != 0x80) {
            return 0;
        }
    }
    const unsigned char second = byte(at + 1);
    // Overlong forms, UTF-16 surrogates and code points past U+10FFFF are not UTF-8.
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second >= 0xA0) ||
        (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second >= 0x90)) {
        return 0;
    }
    return length;
}

}  // namespace

QString NameFromBytes(const QByteArray& bytes) {
    QString name;
    qsizetype run = 0;  // start of the valid bytes not yet decoded
    qsizetype at = 0;
    while (at < bytes.size()) {
        const int length = validSequence(bytes, at);
        if (length > 0) {
            at += length;
            continue;
        }
        // Take "a", 0xE9, "b": the lead 0xE9 wants 3 bytes, but "b" is not a continuation byte. So
        // "a" is flushed, U+DCE9 is appended, run becomes 2, and "b" is added by the final
        // fromUtf8.
        name += QString::fromUtf8(bytes.constData() + run, at - run);
        name += QChar(kKeptByte + static_cast<unsigned char>(bytes[at]));
        run = ++at;
    }
    return name + QString::fromUtf8(bytes.constData() + run, at - run);
}

QByteArray NameToBytes(const QString& name) {
    QByteArray bytes;
    qsizetype run = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        // A low surrogate that follows a high surrogate belongs to a real character and is not a
        // kept byte. For example, U+10080 is D800 DC80.
        if (keptByte(name[i]) && (i == 0 || !name[i - 1].isHighSurrogate())) {
            bytes += QStringView(name).mid(run, i - run).toUtf8();
            // Subtracting the base gives back the original byte: U+DCE9 becomes 0xE9.
            bytes += static_cast<char>(name[i].unicode() - kKeptByte);
            run = i + 1;
        }
    }
    return bytes + QStringView(name).mid(run).toUtf8();
}

QString NameShown(const QString& name) {
    QString shown = name;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if (keptByte(shown[i]) && (i == 0 || !shown[i - 1].isHighSurrogate())) {
            // This is the same test as NameToBytes uses, so surrogate pairs of real characters
            // stay as they are.
            shown[i] = QChar::ReplacementCharacter;
        }
    }
    return shown;
}

QString NameSpelled(const QString& name) {
    QString spelled;
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (keptByte(name[i]) && (i == 0 || !name[i - 1].isHighSurrogate())) {
            // The byte is written as two zero-padded lowercase hex digits: U+DCE9 becomes "\xe9".
            spelled +=
                QStringLiteral("\\x%1").arg(name[i].unicode() - kKeptByte, 2, 16, QLatin1Char('0'));
        } else {
            spelled += name[i];
        }
    }
    return spelled;
}
