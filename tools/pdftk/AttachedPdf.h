// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <qpdf/QPDF.hh>

#include <memory>
#include <string>
#include <vector>

// A PDF attached to another (an embedded file stream whose data is a PDF): what it tells of
// its people and tools, and cleaning it as its container is cleaned.
class AttachedPdf {
public:
    // How deep attachments inside attachments are looked into and cleaned.
    static constexpr int kMaxDepth = 4;

    // The attached document, when `stream` holds a PDF that opens without a password; a reason
    // in `why` when it holds a PDF that cannot be taken (encrypted, unreadable, signed).
    static std::unique_ptr<QPDF> open(QPDFObjectHandle stream, std::string& data, std::string& why);

    // The findings lines of the attached PDF in `stream` named `name`, each after
    // "Attached PDF <name>: "; `depth` counts the attachments it lies within.
    static std::vector<std::string> findings(QPDFObjectHandle stream, const std::string& name,
                                             int depth);

    // Replaces the PDF in `stream` by one without its document information, XMP and other
    // metadata (its attachments cleaned in turn), keeping its pages; its /Params size and
    // checksum follow. Adds to `notCleaned` what it could not clean and why.
    static void clean(QPDFObjectHandle stream, const std::string& name, int depth,
                      std::vector<std::string>& notCleaned);
};
