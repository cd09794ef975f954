#pragma once

#include "ObjectCipher.h"

#include <qpdf/InputSource.hh>
#include <qpdf/QPDF.hh>

#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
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
        QPDFObjectHandle trailer;  // the trailer, or the cross-reference stream's dictionary
        std::vector<Entry> entries;
    };

    // `data` is the whole input; references parsed become references into `pdf`, never
    // resolved here. Throws Unsure, also when revisions disagree on /Encrypt.
    XrefChain(QPDF& pdf, const char* data, long long size);
    // From here on objects and streams read decrypted.
    void setCipher(const ObjectCipher* cipher) { cipher_ = cipher; }

    const std::vector<Section>& sections() const { return sections_; }
    // The entry the newest revision uses for `object`, or a free one.
    Entry current(int object) const { return at(0, object); }
    // The entry the revision of sections()[section] uses for `object`, or a free one.
    Entry at(size_t section, int object) const;
    // The same for many objects at once, in one pass.
    std::map<int, Entry> current(const std::set<int>& objects) const;
    // Where the newest revision's objects lie (those not in object streams).
    std::set<long long> currentOffsets() const;
    // Every entry any revision has for `object`, newest first.
    std::vector<Entry> history(int object) const;

    // The stream object at `offset`: its dictionary and where its raw data lies.
    struct RawStream {
        QPDFObjGen og;  // as its header says
        QPDFObjectHandle dict;
        long long dataOffset = 0;
        long long length = 0;
    };
    RawStream streamAt(long long offset, int object) const;
    // The stream's data, decrypted, with its filters undone.
    std::string decoded(const RawStream& stream) const;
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
    Section readTable(long long offset) const;
    Section readStream(long long offset) const;
    QPDFObjectHandle parseAt(long long offset, long long* end) const;
    // Reads "N G obj" at `offset` and returns where the object's body begins.
    long long objectHeader(long long offset, int object, QPDFObjGen* og = nullptr) const;
    void skipSpace(long long& at) const;
    bool startsWith(long long at, const char* word) const;
    long long number(long long& at) const;

    QPDF& pdf_;
    const char* data_;
    long long size_;
    std::shared_ptr<InputSource> file_;
    std::vector<Section> sections_;
    const ObjectCipher* cipher_ = nullptr;
    // Decoding filters takes a document; one serves every stream.
    mutable std::unique_ptr<QPDF> scratch_;
    // Object streams looked into, by offset: the catalog, page tree and /Info often share one.
    mutable std::map<long long, ObjectStream> objectStreams_;
};
