// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ObjectCipher.h"

#include <qpdf/InputSource.hh>
#include <qpdf/QPDF.hh>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// Every cross-reference section of a file, newest first, read along the /Prev chain as written:
// libqpdf only tells the merged view, and an earlier revision's objects are still in the bytes.
class XrefChain {
public:
    // Something the append-only update is not sure of; the caller takes the full rewrite.
    class Unsure : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    struct Entry {
        int object = 0;
        int type = 0;          // 0 free, 1 at an offset, 2 inside an object stream
        long long field1 = 0;  // offset, or the object stream's number
        long long field2 = 0;  // generation, or the index in the object stream
    };

    struct Section {
        long long offset = 0;
        bool stream = false;
        long long trailerAt = -1;  // where a table's "trailer" keyword lies
        // The trailer, or the cross-reference stream's dictionary: the newest section's only.
        QPDFObjectHandle trailer;
        QPDFObjGen info;  // its /Info, object 0 when it names none
        std::optional<long long> prev;
        std::vector<Entry> entries;
    };

    // `data` is the whole input; references parsed become references into `pdf`, never
    // resolved here. Throws Unsure, also when revisions disagree on /Encrypt.
    XrefChain(QPDF& pdf, const char* data, long long size);
    // From here on objects and streams read decrypted.
    void setCipher(const ObjectCipher* cipher) { cipher_ = cipher; }

    const std::vector<Section>& sections() const { return sections_; }
    const char* data() const { return data_; }
    long long size() const { return size_; }
    // Where the last "startxref" lies: nothing from there on belongs to an object.
    long long startxref() const { return startxref_; }
    // Where the PDF ends: past the "%%EOF" after the last startxref; data may follow.
    long long end() const { return end_; }
    // The same, found without reading the chain.
    static long long end(const char* data, long long size);
    // Whether the newest cross-reference section may name an /Encrypt, found without reading
    // the chain: the bytes from where the last "startxref" points on say the word, or that
    // cannot be told.
    static bool mayBeEncrypted(const char* data, long long size);
    // Where the last "startxref" is and the offset it names; -1 for what is not there.
    static std::pair<long long, long long> lastStartxref(const char* data, long long size);
    // The entry the newest revision uses for `object`, or a free one.
    Entry current(int object) const { return at(0, object); }
    // The entry the revision of sections()[section] uses for `object`, or a free one.
    Entry at(size_t section, int object) const;
    // Where the newest revision's objects lie (those not in object streams).
    std::set<long long> currentOffsets() const;
    // The newest revision's entry for every object any section lists.
    std::vector<Entry> currentEntries() const;
    // Every entry any revision has for `object`, newest first.
    std::vector<Entry> history(int object) const;
    // Where the object whose "N G obj" lies at `offset` ends, stream data and "endstream"
    // included, read from the object's own syntax. Throws Unsure when that cannot be told.
    long long objectEnd(long long offset) const;

    // The stream object at `offset`: its dictionary and where its raw data lies.
    struct RawStream {
        QPDFObjGen og;  // as its header says
        QPDFObjectHandle dict;
        long long dataOffset = 0;
        long long length = 0;
    };
    // `object` -1 takes any number. Without `checkLength`, a /Length that does not end at
    // "endstream" is kept as a hint rather than refused (-1 when it is no number at all).
    RawStream streamAt(long long offset, int object, bool checkLength = true) const;
    // The value that begins at `offset`, and the body of the object whose header lies there.
    QPDFObjectHandle valueAt(long long offset) const;
    QPDFObjectHandle objectAt(long long offset, int object) const;
    // The stream's data, decrypted, with its filters undone.
    // `limit` bounds what it may inflate to (`expected` is reserved at once); 0 means 32 MB plus 16
    // times the file's size, far beyond any real packet or object stream, so memory follows the
    // file's bytes.
    std::string decoded(const RawStream& stream, size_t limit = 0, size_t expected = 0) const;
    // The stream with its data and filters, in a scratch document of its own, to be decoded.
    QPDFObjectHandle detached(RawStream stream) const;

    // An object stream's data and, for each object in it, its number and where it begins.
    struct ObjectStream {
        std::string data;
        std::vector<std::pair<int, long long>> objects;
    };
    ObjectStream objectStream(const RawStream& stream) const;

    // The newest revision of `object`, parsed without resolving the references in it, its
    // strings decrypted. Throws Unsure when it is missing.
    QPDFObjectHandle object(QPDFObjGen object) const;

    // References parsed here point at objects the QPDF given does not hold, which libqpdf's own
    // hasKey and unparse take for null and leave out: these two keep them.
    static bool has(QPDFObjectHandle dict, const std::string& key);
    static std::string serialized(QPDFObjectHandle object);

private:
    // `room`: how many entries may still be kept.
    Section readTable(long long offset, long long room, bool newest) const;
    Section readStream(long long offset, long long room) const;
    // Reads /Info, /Prev, /XRefStm and /Encrypt of the section's trailer; returns /Prev.
    std::optional<long long> keysOf(Section& section) const;
    // The same, token by token, for an earlier table's trailer at `at`: parsing a hundred
    // thousand trailers whole takes as long as libqpdf's reading of the whole file. False when
    // the trailer is not plain enough (/Encrypt, a key twice, a /Prev that is no integer).
    bool trailerKeys(long long at, Section& section) const;
    // A cross-reference stream's data, decoded as decoded() does. Its PNG predictor is undone
    // here in one pass: libqpdf's filter hands each of a big table's rows on through two
    // pipelines, which costs four times the inflating.
    std::string decodedTable(const RawStream& stream, size_t limit) const;
    // Files each section's entries by object; throws Unsure on an object listed twice in one.
    void index(long long stored);
    QPDFObjectHandle parseAt(long long offset, long long* end) const;
    // Reads "N G obj" at `offset` and returns where the object's body begins.
    long long objectHeader(long long offset, int object, QPDFObjGen* og = nullptr) const;
    void skipSpace(long long& at) const;
    bool startsWith(long long at, const char* word) const;
    long long number(long long& at) const;

    QPDF& pdf_;
    const char* data_;
    long long size_;
    long long startxref_ = 0;
    long long end_ = 0;
    std::shared_ptr<InputSource> file_;
    std::vector<Section> sections_;
    mutable std::string encrypt_;  // the newest trailer's /Encrypt, serialized
    const ObjectCipher* cipher_ = nullptr;
    // Every entry of every section by object, newest section first: lookups cost the object's
    // own history, not the number of revisions, in 12 bytes an entry.
    struct Listed {
        int object;
        unsigned section;
        unsigned index;
    };
    std::vector<Listed> byObject_;
    // The entries of `object`, newest first.
    std::pair<const Listed*, const Listed*> listed(int object) const;
    const Entry& entry(const Listed& l) const { return sections_[l.section].entries[l.index]; }
    // Decoding filters takes a document; one serves every stream.
    mutable std::unique_ptr<QPDF> scratch_;
    // Object streams looked into, by offset: the catalog, page tree and /Info often share one.
    mutable std::map<long long, ObjectStream> objectStreams_;
};
