// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>

#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

// Reads a document's objects one at a time. Asked for one object of an object stream, libqpdf
// parses every object of that stream, which over a file's pages means every object of a large
// file (half a second at 50,000 objects); this reads each stream's data once and parses only
// the objects asked for. An object of an object stream comes back as a direct copy.
class ObjectReader {
public:
    explicit ObjectReader(QPDF& pdf);

    // What `handle` refers to, or `handle` itself when direct; null when it cannot be read.
    QPDFObjectHandle resolve(QPDFObjectHandle handle);
    // The same, but an object of an object stream is parsed only when its bytes may hold one
    // of `names` (a name token such as "/T"); otherwise null.
    QPDFObjectHandle resolveNaming(QPDFObjectHandle handle,
                                   std::initializer_list<std::string_view> names);
    // The same by number: libqpdf is asked for no handle to an object not parsed.
    QPDFObjectHandle resolveNaming(QPDFObjGen id, std::initializer_list<std::string_view> names);

    // References to the pages in order, when the page tree is one libqpdf takes as it is
    // (every node an indirect dictionary of its /Type, each met once); nothing otherwise, and
    // libqpdf's own walk, which repairs, is then the one to use.
    const std::optional<std::vector<QPDFObjectHandle>>& pages();

    // The document's cross-reference entries, as libqpdf read them.
    const std::map<QPDFObjGen, QPDFXRefEntry>& xref() const { return xref_; }

private:
    struct Packed {
        std::shared_ptr<Buffer> data;
        std::map<int, std::pair<size_t, size_t>> ranges;  // object number: its bytes
    };
    const Packed* packed(int stream);
    QPDFObjectHandle read(QPDFObjectHandle handle,
                          const std::initializer_list<std::string_view>* names);
    QPDFObjectHandle read(QPDFObjGen id, const std::initializer_list<std::string_view>* names);
    bool walk(QPDFObjectHandle node, bool root, int depth, std::vector<QPDFObjectHandle>& out);

    QPDF& pdf_;
    std::map<QPDFObjGen, QPDFXRefEntry> xref_;
    std::map<int, std::optional<Packed>> streams_;
    std::map<QPDFObjGen, QPDFObjectHandle> read_;
    std::set<QPDFObjGen> walked_;
    std::optional<std::optional<std::vector<QPDFObjectHandle>>> pages_;
};
