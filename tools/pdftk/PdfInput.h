// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <qpdf/QPDF.hh>

#include <functional>
#include <memory>
#include <string>

// Opens a PDF with libqpdf and turns every way that can fail into one clear ToolkitError.
class PdfInput {
public:
    // `what` names the file in messages ("the written file ..." for re-reading our own output).
    // `mapped` reads the file through a memory mapping kept until the process ends.
    // A password that fails as given is tried in the other encodings qpdf tries, then the
    // empty one.
    static std::unique_ptr<QPDF> open(const std::string& path, const std::string& password,
                                      const std::string& what, bool mapped = false);
    // The same for a document held in `bytes`, which must outlive the QPDF.
    static std::unique_ptr<QPDF> openBytes(const std::string& bytes, const std::string& password,
                                           const std::string& what);
    static std::unique_ptr<QPDF> openBytes(const char* data, size_t size,
                                           const std::string& password, const std::string& what);
    // An encrypted document read with its `key` (raw bytes) rather than a password: libqpdf
    // takes the key as it is, so whoever passes it holds that it is the document's. Throws
    // libqpdf's own exceptions.
    static std::unique_ptr<QPDF> openWithKey(const char* data, size_t size, const std::string& key,
                                             const char* what);
    // Also walks the page tree, so a document without usable pages fails here, not later.
    static int pageCount(QPDF& pdf, const std::string& what);
    // The /Count the page tree claims, or -1; cheap, as it resolves no page.
    static long long claimedPageCount(QPDF& pdf);
    // The trailer's /Encrypt and /ID as libqpdf reads them: with one password, two documents
    // alike here have one key.
    static std::string encryption(QPDF& pdf);

    // Any of these through `process`, which reads the document into the QPDF it is given.
    static std::unique_ptr<QPDF> withPassword(
        const std::function<void(QPDF&, const char*)>& process, const std::string& password,
        const std::string& what);
};
