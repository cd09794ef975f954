// SPDX-License-Identifier: GPL-3.0-or-later
#include "PdfFields.h"

#include "HandedFile.h"
#include "PathHelpers.h"
#include "PdfDate.h"
#include "ProgramFolder.h"
#include "RunAndWait.h"
#include "ToolkitContract.h"

#include <QFile>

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
    DumpFields read = ParseFieldDump(text);
    fields.info = std::move(read.info);
    fields.xmp = std::move(read.xmp);
    fields.hidden = std::move(read.hidden);
    return fields;
}

QString PdfFields::shown(const QString& key) const {
    const QString stored = StoredField(info, xmp, key);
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
        // A field only the XMP holds is shown as the field.
        if (!info.value(it.key()).isEmpty() &&
            !SameFieldValue(it.key(), info.value(it.key()), it.value())) {
            differ.insert(it.key(), it.value());
        }
    }
    return differ;
}
