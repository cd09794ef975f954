#pragma once

#include "InfoFile.h"

#include <qpdf/QPDF.hh>

#include <string>
#include <vector>

class SafeOutput;

// update_info: sets the given /Info entries and writes the whole document again, keeping its
// encryption, object streams, linearization and stream data as they are.
class InfoUpdate {
public:
    // Makes /Info a proper indirect dictionary and sets the fields (a later duplicate wins).
    static void apply(QPDF& pdf, const std::vector<InfoFile::Field>& fields);
    // A full rewrite: objects no longer referenced (earlier revisions, an old /Info) are gone.
    static void write(QPDF& pdf, SafeOutput& output);
    // Re-reads the written file and checks it holds what was asked; throws ToolkitError if not.
    static void verify(const std::string& path, const std::string& password,
                       const std::vector<InfoFile::Field>& fields, int pages, bool encrypted,
                       const std::string& target);
};
