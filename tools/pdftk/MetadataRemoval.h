// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <qpdf/QPDF.hh>

#include <string>
#include <vector>

// update_info's drop_xmp and drop_other_metadata, on a document about to be written whole (the
// full rewrite writes only what is still referenced, so what goes here leaves no trace, earlier
// revisions included).
class MetadataRemoval {
public:
    // drop_xmp: the catalog's XMP packet goes; a file declaring PDF/A or PDF/UA keeps a packet
    // of that identification and the counterparts of its final /Info.
    // drop_other_metadata: every other object's packet, /PieceInfo everywhere, /Info keys other
    // than the eight, comment authors, and a new /ID where the encryption allows. A signature's own
    // entries and page content stay. Attached PDFs are cleaned the same way, within
    // AttachedPdf::kMaxDepth; `depth` counts the attachments `pdf` lies within, and `notCleaned`
    // gets each attached PDF that could not be.
    static void apply(QPDF& pdf, bool dropXmp, bool dropOther, int depth,
                      std::vector<std::string>& notCleaned);
    // drop_other_metadata's part that goes before the fields are set: the /Info keys other than
    // the eight and the catalog's /PieceInfo, so that PDF/A-4 neither carries the keys into XMP
    // nor keeps a /ModDate for a /PieceInfo about to go.
    static void beforeFields(QPDF& pdf);
};
