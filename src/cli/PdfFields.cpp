// SPDX-License-Identifier: GPL-3.0-or-later
#include "PdfFields.h"

#include "HandedFile.h"
#include "PathHelpers.h"
#include "PdfDate.h"
#include "ProgramFolder.h"
#include "RunAndWait.h"
#include "ToolkitContract.h"

#include <QFile>
#include <QRegularExpression>

#include <optional>

#include <sys/stat.h>

namespace {

struct XmpProperty {
    const char* key;
    const char* name;
};

constexpr XmpProperty kXmp[] = {
    {"Title", "dc:title"},
    {"Subject", "dc:description"},
    {"Author", "dc:creator"},
    {"Keywords", "pdf:Keywords"},
    {"Creator", "xmp:CreatorTool"},
    {"Producer", "pdf:Producer"},
    {"CreationDate", "xmp:CreateDate"},
    {"ModDate", "xmp:ModifyDate"},
};

bool isDate(const QString& key) {
    return key.endsWith(QLatin1String("Date"));
}

std::optional<PdfDate> dateOf(const QString& text) {
    return PdfDate::read(text.toStdString());
}

// The dump's entities undone, in one pass as the toolkit writes them.
QString decoded(const QString& text) {
    static const QRegularExpression entity(
        QStringLiteral("&(?:(amp|lt|gt|quot|apos)|#(\\d{1,7})|#[xX]([0-9a-fA-F]{1,6}));"));
    static const QMap<QString, QString> named = {{QStringLiteral("amp"), QStringLiteral("&")},
                                                 {QStringLiteral("lt"), QStringLiteral("<")},
                                                 {QStringLiteral("gt"), QStringLiteral(">")},
                                                 {QStringLiteral("quot"), QStringLiteral("\"")},
                                                 {QStringLiteral("apos"), QStringLiteral("'")}};
    QString out;
    qsizetype from = 0;
    for (auto it = entity.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += text.mid(from, m.capturedStart() - from);
        if (!m.captured(1).isEmpty()) {
            out += named.value(m.captured(1));
        } else {
            const char32_t c = m.captured(2).isEmpty() ? m.captured(3).toUInt(nullptr, 16)
                                                       : m.captured(2).toUInt();
            out += QString::fromUcs4(&c, 1);
        }
        from = m.capturedEnd();
    }
    return out + text.mid(from);
}

}  // namespace

const QList<QString>& PdfFields::keys() {
    static const QList<QString> all = {QStringLiteral("Title"),        QStringLiteral("Subject"),
                                       QStringLiteral("Author"),       QStringLiteral("Keywords"),
                                       QStringLiteral("Creator"),      QStringLiteral("Producer"),
                                       QStringLiteral("CreationDate"), QStringLiteral("ModDate")};
    return all;
}

QString PdfFields::xmpName(const QString& key) {
    for (const XmpProperty& p : kXmp) {
        if (key == QLatin1String(p.key)) {
            return QLatin1String(p.name);
        }
    }
    return {};
}

PdfFields PdfFields::read(const QString& path, const QString& password, bool withHidden,
                          QString* error) {
    PdfFields fields;
    // Only regular files: a pipe or a device would block or never end. By the name's bytes.
    struct stat st {};
    if (::stat(NameToBytes(path).constData(), &st) != 0) {
        *error = QStringLiteral("No such file or directory");
        return fields;
    }
    if (!S_ISREG(st.st_mode)) {
        *error = QStringLiteral("not a regular file");
        return fields;
    }
    const HandedFile input(path);
    const QString dumpFile = DumpFilePath();
    ToolkitCall call = DumpCommand(ProgramFolder::path(), input.toolkitInput(), dumpFile, password);
    call.commandLine +=
        withHidden ? QStringLiteral(" show_xmp show_hidden") : QStringLiteral(" show_xmp");
    QByteArray tail;
    const int status =
        RunAndWait(call.commandLine, kStyleHidden, call.input, &tail, input.descriptor());
    QFile dump(dumpFile);
    const bool opened = status == 0 && dump.open(QIODevice::ReadOnly);
    const QByteArray text = opened ? dump.readAll() : QByteArray();
    dump.remove();
    if (!opened) {
        *error = ToolkitFailure(status, tail);
        return fields;
    }
    QString key;
    for (QByteArray line : text.split('\n')) {
        if (line.endsWith('\r')) {
            line.chop(1);
        }
        const QString value = decoded(QString::fromLocal8Bit(line.mid(line.indexOf(": ") + 2)));
        if (line.startsWith("InfoKey: ") || line.startsWith("XmpKey: ")) {
            key = value;
        } else if (line.startsWith("InfoValue: ") && keys().contains(key)) {
            fields.info.insert(std::exchange(key, {}), value);
        } else if (line.startsWith("XmpValue: ") && keys().contains(key)) {
            fields.xmp.insert(std::exchange(key, {}), value);
        } else if (line.startsWith("HiddenMetadata: ")) {
            fields.hidden << value;
        }
    }
    return fields;
}

QString PdfFields::shown(const QString& key) const {
    const QString stored = info.contains(key) ? info.value(key) : xmp.value(key);
    if (isDate(key)) {
        if (const std::optional<PdfDate> date = dateOf(stored)) {
            return QString::fromStdString(date->exif());
        }
    }
    return stored;
}

bool SameFieldValue(const QString& key, const QString& a, const QString& b) {
    if (a == b || !isDate(key)) {
        return a == b;
    }
    const std::optional<PdfDate> first = dateOf(a);
    const std::optional<PdfDate> second = dateOf(b);
    return first && second && first->sameInstant(*second);
}

QMap<QString, QString> PdfFields::xmpDifferences() const {
    QMap<QString, QString> differ;
    for (auto it = xmp.cbegin(); it != xmp.cend(); ++it) {
        if (!SameFieldValue(it.key(), info.value(it.key()), it.value())) {
            differ.insert(it.key(), it.value());
        }
    }
    return differ;
}
