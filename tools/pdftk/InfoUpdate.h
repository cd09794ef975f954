// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "InfoFile.h"

#include <qpdf/QPDF.hh>

#include <optional>
#include <string>
#include <vector>

class SafeOutput;

// update_info: sets the given /Info entries and writes the whole document again, keeping its
// encryption, object streams, linearization and stream data as they are.
class InfoUpdate {
public:
    // Makes /Info a proper indirect dictionary and sets the fields (a later duplicate wins),
    // and their XMP counterparts where the document has XMP metadata.
    static void apply(QPDF& pdf, const std::vector<InfoFile::Field>& fields);
    // A full rewrite: objects no longer referenced (earlier revisions, an old /Info) are gone.
    static void write(QPDF& pdf, SafeOutput& output);
    // Re-reads the written file and checks it holds what was asked; throws ToolkitError if not.
    // `claimedPages` is the input's page-tree /Count; walking the written tree would load every
    // object again, and a bad write shows in the cross-reference data and fields anyway.
    // `metadata`, when given, is the XMP packet the catalog must hold.
    static void verify(const std::string& path, const std::string& password,
                       const std::vector<InfoFile::Field>& fields, long long claimedPages,
                       bool encrypted, const std::string& target,
                       const std::optional<std::string>& metadata = std::nullopt);
    // The same on the written file already read.
    static void verify(QPDF& written, const std::vector<InfoFile::Field>& fields,
                       long long claimedPages, bool encrypted, const std::string& target,
                       const std::optional<std::string>& metadata = std::nullopt);
};
