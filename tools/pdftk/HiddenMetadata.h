// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <qpdf/QPDF.hh>

#include <string>
#include <vector>

class ObjectReader;

// What a file carries besides the eight document-information fields, one finding a line:
// other /Info keys, XMP values /Info does not hold, other XMP packets, application data,
// comment authors, attachments, values earlier revisions still hold, and a signature a change
// would break. Every object is visited, nested places too, but only those whose bytes name a
// place are parsed.
class HiddenMetadata {
public:
    // How deep the findings look into dictionaries and arrays written inside one another.
    static constexpr int kMaxDepth = 64;

    // `pdf` is the open document, read through `objects`; `path` its file (earlier revisions
    // are read from the bytes), `password` what opened it. Values come as UTF-8.
    static std::vector<std::string> findings(QPDF& pdf, ObjectReader& objects,
                                             const std::string& path, const std::string& password);
    // The same for a document whose bytes are `data`, lying within `attachedDepth` attachments.
    static std::vector<std::string> findingsIn(QPDF& pdf, ObjectReader& objects, const char* data,
                                               size_t size, const std::string& password,
                                               int attachedDepth);

    // Whether the document holds a signed signature field.
    static bool isSigned(QPDF& pdf);
    // The same for the file at `path`, opened only when its bytes name a /ByteRange (which a
    // signature dictionary holds, outside object streams): the append path loads no document.
    static bool isSignedFile(const std::string& path, const std::string& password);

    // The eight fields the program shows and sets.
    static bool isStandardKey(const std::string& key);
    // An annotation that is a comment, with an author in /T (a widget's /T names its field;
    // a pop-up's repeats its comment's).
    static bool isComment(QPDFObjectHandle annotation);
    // An attachment's name as a viewer lists it.
    static std::string attachmentName(QPDFObjectHandle attachment);
};
