// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ToolkitContract.h"

#include <QList>
#include <QString>

#include <array>
#include <optional>

// One field group of the fields window: whether "Change to:" is chosen, and its text.
struct FieldChoice {
    bool changeTo = false;
    QString text;
};

// What the fields window says each document-information field becomes, read from its
// controls. Fields stand in the fixed order Title, Subject, Author, Keywords, Creator,
// Producer, CreationDate, ModDate.
class FieldChoices {
public:
    static constexpr int kFieldCount = 8;

    // The key written to the toolkit for field k (0 = Title).
    static QString key(int k);

    std::array<FieldChoice, kFieldCount> fields;
    bool titleFromFileName = false;    // "Use filename"; "Change to:" wins over it
    bool removeOtherMetadata = false;  // "Remove all other metadata"

    // What field k writes for a file of the given base name, if anything.
    std::optional<InfoField> infoField(int k, const QString& baseName) const;

    // Every field written for the file at `path`, in field order.
    QList<InfoField> infoFields(const QString& path) const;
};

// The file's name without folder and without the text from its last "." on.
QString BaseNameOf(const QString& path);
