#pragma once

#include <qpdf/QPDF.hh>

#include <string>

// Opens a PDF with libqpdf and turns every way that can fail into one clear ToolkitError.
class PdfInput {
public:
    // `what` names the file in messages ("the written file ..." for re-reading our own output).
    // `mapped` reads the file through a memory mapping kept until the process ends.
    static void open(QPDF& pdf, const std::string& path, const std::string& password,
                     const std::string& what, bool mapped = false);
    // Also walks the page tree, so a document without usable pages fails here, not later.
    static int pageCount(QPDF& pdf, const std::string& what);
    // The /Count the page tree claims, or -1; cheap, as it resolves no page.
    static long long claimedPageCount(QPDF& pdf);
};
