#pragma once

#include "InfoFile.h"
#include "ObjectCipher.h"
#include "XrefChain.h"

#include <qpdf/QPDF.hh>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

class SafeOutput;

// update_info at the speed of a copy: the input is copied as it is, every string of every
// earlier /Info is overwritten in place with spaces (no offset moves), and a new revision holding
// the new /Info, and the XMP packet brought in step, is appended. Its cost follows the bytes, not
// the number of objects.
class AppendUpdate {
public:
    // Plans the update of the file at `path` from its own cross-reference data, without loading
    // the document; an encrypted one is opened with `password`. Throws XrefChain::Unsure for a
    // file it is not sure of (hybrid, XMP it cannot decode, encryption it cannot reproduce, ...).
    AppendUpdate(const std::string& path, const std::string& password);
    ~AppendUpdate();
    AppendUpdate(const AppendUpdate&) = delete;
    AppendUpdate& operator=(const AppendUpdate&) = delete;

    // Writes the updated file into `output`'s temporary file; throws ToolkitError on failure.
    void write(SafeOutput& output, const std::vector<InfoFile::Field>& fields,
               const std::string& target);
    // Whether libqpdf reads the written file back whole, without repairs, with the fields;
    // a file that needed repairs all along fails here and is rewritten whole instead.
    bool verified(const std::string& path, const std::vector<InfoFile::Field>& fields,
                  const std::string& target) const;

    // QUILLSET_PDFTK_FULL_REWRITE=1 turns this path off, to compare it with the full rewrite.
    static bool disabled();

private:
    using Range = std::pair<long long, long long>;  // [begin, end)

    void plan(const std::string& path);
    void planMetadata(QPDFObjectHandle ref);
    // The key and ciphers of an encrypted file; the catalog, kept to point at a moved packet.
    void planCipher(QPDFObjectHandle trailer, QPDFObjectHandle rootRef, const std::string& path);
    // The next unused object number.
    int fresh() { return nextObject_++; }
    // "N G obj ... endobj" with its strings encrypted, when the file is; `entry` ("/Key value"),
    // when given, takes the place of the dictionary's own entry of that key.
    std::string plainObject(QPDFObjGen og, QPDFObjectHandle object,
                            const std::string& entry = {}) const;
    // Blanks every revision of the object stream `stream` but the newest, which is appended
    // again with the strings of `infoObjects` in it blanked, when there are any.
    void rewriteObjectStream(int stream, const std::set<int>& infoObjects);
    // The revision appended at `at`: `objects` (number and the whole object), the new /Info and
    // the cross-reference section.
    std::string tail(const std::vector<std::pair<int, std::string>>& objects, QPDFObjectHandle info,
                     long long at) const;
    // The contents of every string of the object at `from`: "`object` G obj ... endobj" in the
    // file, or, for `object` -1, the bare object ending at `to` inside an object stream.
    static std::vector<Range> stringsIn(const std::shared_ptr<InputSource>& input, long long from,
                                        long long to, int object);

    // Holds the references parsed from the file; no object of the document is loaded into it.
    QPDF refs_;
    std::string password_;
    int fd_ = -1;
    const char* data_ = nullptr;
    long long size_ = 0;
    std::unique_ptr<XrefChain> chain_;
    QPDFObjectHandle info_;  // the newest /Info dictionary, empty when there is none
    QPDFObjGen infoAt_;
    long long claimedPages_ = -1;
    long long trailerSize_ = 0;
    int nextObject_ = 0;
    // Set for an encrypted file. RC4 must never encrypt two texts with one object's key: what
    // such a file gets appended takes a fresh number, never the number of what it replaces.
    std::unique_ptr<ObjectCipher> cipher_;
    QPDFObjGen rootAt_;
    QPDFObjectHandle root_;
    // Objects of a moved object stream, now in its copy under a fresh number; the original freed.
    std::vector<XrefChain::Entry> moved_;
    std::vector<Range> blanks_;
    // New revisions of object streams that held an /Info: number and the whole object.
    std::vector<std::pair<int, std::string>> streams_;

    // The catalog's XMP packet as stored, and decoded.
    struct Metadata {
        int object = 0;
        XrefChain::RawStream raw;
        bool unfiltered = false;  // stored as it reads: may be rewritten in place
        std::string packet;
    };
    std::optional<Metadata> metadata_;
    // The packet write() stored, for the read-back to find.
    std::optional<std::string> writtenPacket_;
};
