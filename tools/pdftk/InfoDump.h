// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "InfoFile.h"

#include <qpdf/QPDF.hh>

#include <string>
#include <vector>

class LocaleText;

// The dump_data report: an InfoBegin/InfoKey/InfoValue record per text entry of /Info, then
// PdfID0, PdfID1 and NumberOfPages, every line ending in CR LF. Then, ours alone, a
// "HiddenMetadata: " line per finding given (what else the file carries), and an XmpKey and
// XmpValue line per field of the catalog's XMP given.
class InfoDump {
public:
    static std::string text(QPDF& pdf, int pages, const LocaleText& locale,
                            const std::vector<std::string>& findings = {},
                            const std::vector<InfoFile::Field>& xmp = {});
};
