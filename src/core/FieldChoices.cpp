// SPDX-License-Identifier: GPL-3.0-or-later
#include "FieldChoices.h"

#include "PathHelpers.h"

// at() throws std::out_of_range for any k outside 0 to 7.
QString FieldChoices::key(int k) {
    static const std::array<QString, kFieldCount> keys = {
        QStringLiteral("Title"),        QStringLiteral("Subject"), QStringLiteral("Author"),
        QStringLiteral("Keywords"),     QStringLiteral("Creator"), QStringLiteral("Producer"),
        QStringLiteral("CreationDate"), QStringLiteral("ModDate")};
    return keys.at(static_cast<std::size_t>(k));
}

std::optional<InfoField> FieldChoices::infoField(int k, const QString& baseName) const {
    const FieldChoice& choice = fields.at(static_cast<std::size_t>(k));
    // "Change to:" wins even with an empty text, which writes the field empty rather than leaving
    // it out.
    if (choice.changeTo) {
        return InfoField(key(k), choice.text);  // as typed, an empty text included
    }
    // Only Title (k 0) has a fallback; every other field unchosen writes nothing.
    if (k == 0 && titleFromFileName) {
        return InfoField(key(k), baseName);
    }
    return std::nullopt;
}

QList<InfoField> FieldChoices::infoFields(const QString& path) const {
    // For "/docs/report.final.pdf", the header's rule gives "report.final" as the Title text.
    const QString baseName = BaseNameOf(path);
    QList<InfoField> written;
    for (int k = 0; k < kFieldCount; ++k) {
        if (auto field = infoField(k, baseName)) {
            written.append(*field);
        }
    }
    return written;
}

QString BaseNameOf(const QString& path) {
    return StripExtension(FileNameOf(path));
}
