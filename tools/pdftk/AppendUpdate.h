// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "AppendCheck.h"
#include "BlankPlan.h"
#include "FileScan.h"
#include "InfoFile.h"
#include "ObjectCipher.h"
#include "XrefChain.h"

#include <qpdf/QPDF.hh>

#include <future>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

class SafeOutput;

// update_info at the speed of a copy: the input is copied as it is, the old values in dead
// objects (every earlier /Info, every earlier XMP packet, revisions off the /Prev chain too) are
// overwritten in place with spaces where BlankPlan grants it (no offset moves), and a new
// revision holding the new /Info, and the XMP packet brought in step, is appended. AppendCheck
// then checks the result against the input. Its cost follows the bytes, not the number of
// objects.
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
    // Whether libqpdf reads the written file back whole, without repairs, with the fields, and
    // AppendCheck finds nothing wrong; a file that fails here is rewritten whole instead.
    bool verified(const std::string& path, const std::vector<InfoFile::Field>& fields,
                  const std::string& target);
    // Waits for the reading of the input begun beside the plan, which must end before the
    // process does.
    void settle();
    // settle(), then the input's mapping and descriptor let go: also when the plan throws.
    void release();
    // What write() changed, for checking the output again (fuzzing).
    const AppendCheck::Change& change() const { return change_; }
    const char* input() const { return data_; }
    long long inputSize() const { return size_; }
    // Below 1 MB a file's whole update takes less than a thread's start or a second write: it
    // is written at once, and read and synced on one thread.
    bool smallInput() const { return size_ < kSmallInput; }
    static constexpr long long kSmallInput = 1 << 20;

    // QUILLSET_PDFTK_FULL_REWRITE=1 turns this path off, to compare it with the full rewrite.
    static bool disabled();

private:
    using Range = std::pair<long long, long long>;  // [begin, end)

    void plan(const std::string& path);
    void planMetadata(QPDFObjectHandle ref);
    // An encrypted file: its key and ciphers, and the catalog, to point at a packet appended.
    void planCipher(QPDFObjectHandle trailer, QPDFObjectHandle rootRef, const std::string& path);
    // "N G obj ... endobj" for a dictionary, its strings encrypted when the file is; `entry`
    // ("/Key value"), when given, takes the place of the dictionary's own entry of that key.
    std::string dictionaryObject(QPDFObjGen og, QPDFObjectHandle dict,
                                 const std::string& entry = {}) const;
    // The generation a stream object is appended under: one more in an encrypted file, where
    // RC4 must never encrypt two texts with one object's key.
    int appendedGeneration(int object);
    // The strings of every /Info any revision named, where the output no longer uses them.
    void planOldInfo();
    // Every dead XMP packet, whatever its object number.
    void planOldPackets();
    // Whether a live object may refer to `object`: "N G R" anywhere in the newest revision's
    // objects, object streams decoded, trailers left out. Text that only looks like one counts.
    bool referenced(QPDFObjGen object);
    // Frees a listed object nothing refers to, so that its old values can go.
    void free(QPDFObjGen object, long long offset);
    // Blanks every revision of the object stream `stream` but the newest, which is appended
    // again with the strings of `infoObjects` in it blanked, when there are any.
    void rewriteObjectStream(int stream, const std::set<int>& infoObjects);
    // The revision appended at `at`: `objects` (number and the whole object), the new /Info and
    // the cross-reference section.
    std::string tail(const std::vector<std::pair<int, std::string>>& objects, QPDFObjectHandle info,
                     long long at);
    // Whether the appended revision holds `info`, the final /Info.
    bool infoWritten(QPDFObjectHandle info) const;
    // Begins input_, for verified().
    void readInputBeside();
    // Copies the input's bytes [from, to) to the same place in `out`.
    void copyRange(int out, long long from, long long to, const std::string& target) const;
    // The contents of every string of the object at `from`: "`object` G obj ... endobj" in the
    // file, or, for `object` -1, the bare object ending at `to` inside an object stream.
    static std::vector<Range> stringsIn(const std::shared_ptr<InputSource>& input, long long from,
                                        long long to, int object);

    // Holds the references parsed from the file; no object of the document is loaded into it.
    QPDF refs_;
    std::string password_;
    std::unique_ptr<ObjectCipher> cipher_;  // set for an encrypted file
    QPDFObjGen rootAt_;
    QPDFObjectHandle root_;
    std::map<int, int> generations_;  // object -> generation appended under
    int nextObject_ = 0;
    int fresh() { return nextObject_++; }
    // Objects of an object stream copied under a fresh number: their entries there.
    std::map<int, XrefChain::Entry> moved_;
    // libqpdf's reading of the input for AppendCheck, begun with the plan: on a second core it
    // takes no time of its own.
    std::future<AppendCheck::Input> input_;
    // The check of the output, for that reading to walk the tables with once the output's is
    // copied; null when there is none.
    std::promise<const AppendCheck*> prepared_;
    std::shared_future<const AppendCheck*> preparedKnown_ = prepared_.get_future().share();
    bool preparedTold_ = false;
    void tellPrepared(const AppendCheck* check);
    int fd_ = -1;
    const char* data_ = nullptr;
    long long size_ = 0;
    std::unique_ptr<XrefChain> chain_;
    std::unique_ptr<FileScan> scan_;
    std::unique_ptr<BlankPlan> blanks_;
    QPDFObjectHandle info_;  // the newest /Info dictionary, empty when there is none
    QPDFObjGen infoAt_;
    bool pieceInfo_ = false;  // the catalog has a /PieceInfo
    long long trailerSize_ = 0;
    AppendCheck::Change change_;
    std::optional<std::set<std::pair<int, int>>> referenced_;
    std::map<int, int> freed_;  // object -> generation
    // New revisions of object streams that held an /Info: number and the whole object.
    std::vector<std::pair<int, std::string>> streams_;

    // The catalog's XMP packet as stored, and decoded.
    struct Metadata {
        int object = 0;
        long long offset = 0;
        XrefChain::RawStream raw;
        bool unfiltered = false;  // stored as it reads: may be rewritten in place
        std::string packet;
    };
    std::optional<Metadata> metadata_;
    // The packet write() stored, for the read-back to find.
    std::optional<std::string> writtenPacket_;
};
