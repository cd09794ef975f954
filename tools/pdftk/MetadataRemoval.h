// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <qpdf/QPDF.hh>

// update_info's drop_xmp and drop_other_metadata, on a document about to be written whole (the
// full rewrite writes only what is still referenced, so what goes here leaves no trace, earlier
// revisions included).
class MetadataRemoval {
public:
    // drop_xmp: the catalog's XMP packet goes; a file declaring PDF/A or PDF/UA keeps a packet
    // of that identification and the counterparts of its final /Info.
    // drop_other_metadata: every other object's packet, /PieceInfo everywhere, /Info keys other
    // than the eight, and comment authors. A signature's own entries and page content stay.
    static void apply(QPDF& pdf, bool dropXmp, bool dropOther);
};
