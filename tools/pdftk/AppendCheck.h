// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <qpdf/QPDF.hh>

#include <future>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

// The append-only update's promise, checked on the written file apart from how it was planned,
// before it takes the document's place: the input's bytes are all there, unchanged but for
// ranges turned to spaces and a packet rewritten in place, followed by the appended tail; libqpdf
// reads the same objects from the output as from the input up to its end (data after it is not
// the PDF's), but those the update replaced or freed; and
// every live object next to a blanked range reads back identical (parsed value and stream data).
class AppendCheck {
public:
    using Range = std::pair<long long, long long>;  // [begin, end)

    struct Change {
        std::vector<Range> blanks;  // sorted, apart
        Range inPlace;              // rewritten in place, when not empty
        std::set<int> replaced;     // object numbers the appended revision defines
        std::set<int> freed;        // listed, referred to by nothing, and freed by it
        std::set<int> moved;        // live, now in an object stream it wrote under a new number
        long long end = 0;          // where the input's PDF ends, data after it kept
    };

    // Maps the output at `path` and has libqpdf read it, with `password` when encrypted: one
    // reading serves this check and the read-back of the fields (output()). Given the document's
    // `key`, libqpdf reads it with that instead of hashing the password again; problem() then
    // holds that the password gives that key here too. `keySource` is what the key was derived
    // from (ObjectCipher::keySource()), for an input read with the key. Throws ToolkitError when
    // the output cannot be read.
    explicit AppendCheck(const std::string& path, const std::string& password = {},
                         const std::string& key = {}, const std::string& keySource = {});
    ~AppendCheck();
    AppendCheck(const AppendCheck&) = delete;
    AppendCheck& operator=(const AppendCheck&) = delete;

    // The output as libqpdf reads it. Objects loaded here must read without warnings, or
    // problem() tells.
    QPDF& output() { return *output_; }

    // A cross-reference table as libqpdf hands it out, by value. Kept as it comes: a copy in
    // another shape, and the map's freeing, cost more than walking it.
    using Table = std::map<QPDFObjGen, QPDFXRefEntry>;

    // The input's table against the output's.
    struct Walk {
        std::optional<std::string> problem;
        std::set<QPDFObjGen> compared;    // live objects in object streams written or left
        std::vector<int> replacedListed;  // live objects the update replaced
        std::set<int> streams;            // object streams holding the input's objects
    };

    // The input as libqpdf reads it up to its end, with its cross-reference table: what the
    // output is compared with. Independent of the output, so it may be read beside it, even
    // before the output is written.
    struct Input {
        std::unique_ptr<QPDF> pdf;
        Table table;
        std::vector<std::pair<long long, QPDFObjGen>> byOffset;  // objects of their own
        std::string key;       // read with this key, not the password
        long long pages = -1;  // the page tree's /Count, -1 when it has none
        // The tables walked, and raw() of the objects that walk names, on the input's own thread
        // once the output's table is copied; problem() does what is not here itself.
        std::optional<Walk> walked;
        std::map<QPDFObjGen, std::string> read;
    };
    // With `key` (one ObjectCipher::keyCheckable()) rather than the password, when given:
    // problem() then holds that it is the key of the input's own /Encrypt and that the password
    // gave it from that /Encrypt and /ID.
    // `prepared`, when valid, gives the check of the output once prepared() (null when it will
    // not be), for Input::walked.
    static Input readInput(const char* data, long long end, const std::string& password,
                           const std::string& key = {},
                           std::shared_future<const AppendCheck*> prepared = {});

    // The parts of problem() that need only the output, for `data` and `change` as problem()
    // is then given them (and `change` kept till then), while the input may still be read:
    // the bytes compared and the output's table copied, which the walk of the tables needs;
    // then the objects in object streams the update wrote read back.
    void prepare(const char* data, long long size, const Change& change);
    void readWritten();
    // Whether prepare() ran and found nothing wrong: the tables may be walked.
    bool prepared() const { return change_ && !early_; }

    // What is wrong with the output for the input `data`, or nullopt when nothing is.
    // `everyObject` compares every object, not only those next to a blanked range. An encrypted
    // input is read with the password; there the catalog may be replaced, when only its
    // /Metadata changes (the packet's object took a new generation). `input`, when given, is
    // readInput()'s for `data` and change.end, and is kept here.
    std::optional<std::string> problem(const char* data, long long size, const Change& change,
                                       bool everyObject = false, Input* input = nullptr);
    // The same in one call.
    static std::optional<std::string> problem(const char* data, long long size,
                                              const std::string& path, const Change& change,
                                              bool everyObject = false,
                                              const std::string& password = {});

private:
    std::optional<std::string> changedBytes(const char* in, long long size,
                                            const Change& change) const;

    std::string password_;
    std::string key_;
    std::string keySource_;
    static Walk walk(const Table& before, const Table& after, const Change& change,
                     bool everyObject);

    const Change* change_ = nullptr;          // prepare()'s
    std::optional<std::string> early_;        // what prepare() found wrong
    Table after_;                             // the output's table, kept
    std::map<QPDFObjGen, std::string> read_;  // raw() of output objects readWritten() read
    const char* data_ = nullptr;              // the output, mapped
    long long size_ = 0;
    std::unique_ptr<QPDF> output_;
    Input input_;
};
