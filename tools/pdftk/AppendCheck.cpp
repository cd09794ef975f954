// SPDX-License-Identifier: GPL-3.0-or-later
#include "AppendCheck.h"

#include "ObjectCipher.h"
#include "PdfInput.h"
#include "ToolkitError.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <map>

namespace {

// Gives the text two objects are compared by: the resolved value, or for a stream its dictionary
// followed by the bytes getRawStreamData() hands out. Two streams then match only when both their
// dictionaries and their data match byte for byte.
std::string raw(QPDFObjectHandle object) {
    if (!object.isStream()) {
        return object.unparseResolved();  // unparse() gives an indirect object as "N G R"
    }
    std::shared_ptr<Buffer> data = object.getRawStreamData();
    return object.getDict().unparse() + " stream " +
           std::string(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
}

// Entries match when their types match and, for type 1, their offsets do, or for type 2, their
// object stream and index do. Type 0 entries match on type alone. Generations need no check here,
// since callers pair entries by a QPDFObjGen key.
bool sameEntry(const QPDFXRefEntry& a, const QPDFXRefEntry& b) {
    const int type = a.getType();
    return type == b.getType() && (type != 1 || a.getOffset() == b.getOffset()) &&
           (type != 2 || (a.getObjStreamNumber() == b.getObjStreamNumber() &&
                          a.getObjStreamIndex() == b.getObjStreamIndex()));
}

}  // namespace

AppendCheck::AppendCheck(const std::string& path, const std::string& password,
                         const std::string& key, const std::string& keySource)
    : password_(password), key_(key), keySource_(keySource) {
    // The descriptor is closed right after mapping; under POSIX the mapping stays valid after the
    // close. An empty file, a failed open or a failed mmap all leave data_ null and end in the
    // throw below.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st;
    if (fd >= 0 && ::fstat(fd, &st) == 0 && st.st_size > 0) {
        void* map = ::mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (map != MAP_FAILED) {
            data_ = static_cast<const char*>(map);
            size_ = st.st_size;
        }
    }
    if (fd >= 0) {
        ::close(fd);
    }
    if (!data_) {
        throw ToolkitError("cannot read back " + path);
    }
    const char* what = "the file written";
    try {
        // A given key takes the place of the password, so libqpdf does not derive the key a second
        // time.
        output_ = key.empty() ? PdfInput::openBytes(data_, size_t(size_), password, what)
                              : PdfInput::openWithKey(data_, size_t(size_), key, what);
    } catch (const ToolkitError&) {
        // A ToolkitError already carries its own message; any other exception is wrapped so
        // callers only have to catch ToolkitError.
        throw;
    } catch (const std::exception& e) {
        throw ToolkitError(std::string("cannot open the file written: ") + e.what());
    }
}

// Both QPDF readings are dropped before the mapping goes, because output_ parses data_ directly.
AppendCheck::~AppendCheck() {
    input_.pdf.reset();
    output_.reset();
    if (data_) {
        ::munmap(const_cast<char*>(data_), size_t(size_));
    }
}

std::optional<std::string> AppendCheck::problem(const char* data, long long size,
                                                const std::string& path, const Change& change,
                                                bool everyObject, const std::string& password) {
    try {
        // Every failure, including the constructor's ToolkitError, comes back as a message rather
        // than an exception.
        return AppendCheck(path, password).problem(data, size, change, everyObject);
    } catch (const std::exception& e) {
        return std::string("the output cannot be read back: ") + e.what();
    }
}

// Both buffers are walked once in order, with the blanked ranges and the in-place packet as gaps.
// Example: input of 100 bytes, blanks [10,20), inPlace [40,50): bytes 0–10 are compared, 10–20
// must be spaces, 20–40 are compared, 40–50 are skipped, and 50–100 are compared. The output must
// be strictly longer than the input, since the appended revision follows it.
std::optional<std::string> AppendCheck::changedBytes(const char* in, long long size,
                                                     const Change& change) const {
    if (size_ <= size) {
        return "the output does not hold the input and a revision after it";
    }
    std::vector<Range> skipped = change.blanks;
    if (change.inPlace.second > change.inPlace.first) {
        skipped.push_back(change.inPlace);
        std::sort(skipped.begin(), skipped.end());
    }
    long long at = 0;
    for (const auto& [begin, end] : skipped) {
        // The check `begin < at` rejects ranges that overlap, and `end > size` rejects ranges that
        // run past the input.
        if (begin < at || end > size || std::memcmp(in + at, data_ + at, size_t(begin - at))) {
            return "a byte outside the blanked ranges changed";
        }
        // Only the in-place packet may hold other bytes; every other range must be spaces only.
        const bool blank = change.inPlace != Range(begin, end);
        if (blank && std::any_of(data_ + begin, data_ + end, [](char c) { return c != ' '; })) {
            return "a blanked range holds more than spaces";
        }
        at = end;
    }
    if (std::memcmp(in + at, data_ + at, size_t(size - at))) {
        return "a byte outside the blanked ranges changed";
    }
    return std::nullopt;
}

AppendCheck::Input AppendCheck::readInput(const char* data, long long end,
                                          const std::string& password, const std::string& key,
                                          std::shared_future<const AppendCheck*> prepared) {
    Input input;
    // The input's QPDF reads the caller's bytes up to `end`, so those bytes must outlive the
    // Input.
    input.pdf = key.empty() ? PdfInput::openBytes(data, size_t(end), password, "the input")
                            : PdfInput::openWithKey(data, size_t(end), key, "the input");
    input.key = key;
    input.table = input.pdf->getXRefTable();
    for (const auto& [og, e] : input.table) {
        if (e.getType() == 1) {
            input.byOffset.emplace_back(e.getOffset(), og);
        }
    }
    // What problem() and the read-back read first: the /Info, the XMP and the page count, and
    // the object streams around them.
    input.pdf->getTrailer().getKey("/Info").isDictionary();
    input.pdf->getRoot().getKey("/Metadata").isStream();
    QPDFObjectHandle pages = input.pdf->getRoot().getKey("/Pages");
    QPDFObjectHandle count = pages.isDictionary() ? pages.getKey("/Count") : pages;
    input.pages = count.isInteger() ? count.getIntValue() : -1;
    // Sorted by offset so that problem() can binary-search the objects around each blank.
    std::sort(input.byOffset.begin(), input.byOffset.end());
    try {
        // get() blocks until the update calls tellPrepared(). It yields null when prepare()
        // failed, and then only the table and offsets are kept.
        const AppendCheck* check = prepared.valid() ? prepared.get() : nullptr;
        if (check) {
            const Change& change = *check->change_;
            Walk walked = walk(input.table, check->after_, change, false);
            for (const QPDFObjGen& og : walked.compared) {
                // Replaced and freed objects are skipped here, as problem() skips them.
                if (!walked.problem && !change.replaced.count(og.getObj()) &&
                    !change.freed.count(og.getObj())) {
                    input.read.emplace(og, raw(input.pdf->getObjectByObjGen(og)));
                }
            }
            input.walked = std::move(walked);
        }
    } catch (const std::exception&) {
        // No output after all, or an object that cannot be read: problem() reads it and tells.
    }
    return input;
}

// The Change is kept by pointer, so it must live until problem() returns. The output's table is
// copied only when the bytes already agree.
void AppendCheck::prepare(const char* data, long long size, const Change& change) {
    change_ = &change;
    if ((early_ = changedBytes(data, size, change))) {
        return;
    }
    try {
        after_ = output_->getXRefTable();
    } catch (const std::exception& e) {
        early_ = std::string("the output cannot be read back: ") + e.what();
    }
}

void AppendCheck::readWritten() {
    // Without a successful prepare() there is nothing to read. problem() then reports early_, or
    // runs prepare() itself.
    if (!change_ || early_) {
        return;
    }
    try {
        // The objects of the object streams the update wrote are compared whatever the input
        // holds; one it did not mean to rewrite fails the walk of the tables.
        for (const auto& [og, e] : after_) {
            // Objects sitting in an object stream the update rewrote are read now, so problem()
            // can compare them without loading the output again; objects the update itself
            // replaced are skipped.
            if (e.getType() == 2 && change_->replaced.count(e.getObjStreamNumber()) &&
                !change_->replaced.count(og.getObj())) {
                read_.emplace(og, raw(output_->getObjectByObjGen(og)));
            }
        }
    } catch (const std::exception& e) {
        early_ = std::string("the output cannot be read back: ") + e.what();
    }
}

AppendCheck::Walk AppendCheck::walk(const Table& before, const Table& after, const Change& change,
                                    bool everyObject) {
    // Both tables in step, in object order, and the sets the update names alongside them:
    // fifty thousand lookups cost more than the rest of the walk.
    struct Cursor {
        const std::set<int>& objects;
        // The cursor only moves forward. This works because the outer loop visits object numbers
        // in non-decreasing order (the map is ordered by number, then generation). Example: with
        // freed {5,9}, holds(5) is true, holds(7) stops at 9 and is false, and holds(9) is true.
        std::set<int>::const_iterator at = objects.begin();
        bool holds(int object) {
            for (; at != objects.end() && *at < object; ++at) {
            }
            return at != objects.end() && *at == object;
        }
    };
    Cursor freed{change.freed};
    Cursor moved{change.moved};
    Cursor replaced{change.replaced};
    Walk w;
    int lastStream = 0;
    bool written = false;  // lastStream is one the update wrote again
    auto found = after.begin();
    for (const auto& [og, entry] : before) {
        const int type = entry.getType();
        // Output entries that sort before the current input entry have no counterpart in the
        // input, so each one must be an object the appended revision defines.
        for (; found != after.end() && found->first < og; ++found) {
            if (!change.replaced.count(found->first.getObj())) {
                w.problem = "the output has an object the update did not write";
                return w;
            }
        }
        const bool listed = found != after.end() && found->first == og;
        // Objects of one object stream are consecutive by stream number only in how the entries
        // fall, so `written` is refreshed whenever the stream changes.
        if (type == 2 && entry.getObjStreamNumber() != lastStream) {
            lastStream = entry.getObjStreamNumber();
            w.streams.insert(lastStream);
            written = change.replaced.count(lastStream) != 0;
        }
        const bool isMoved = moved.holds(og.getObj());
        if (everyObject || isMoved || (type == 2 && written)) {
            w.compared.insert(og);
        }
        // Each input object falls into one case: freed (it must be gone), moved (it must now sit
        // in a rewritten stream), replaced (it is noted for problem()), or otherwise kept (its
        // entry must be unchanged).
        if (freed.holds(og.getObj())) {
            if (listed) {
                w.problem = "an object the update freed is still there";
                return w;
            }
        } else if (isMoved) {
            if (!listed || found->second.getType() != 2 ||
                !change.replaced.count(found->second.getObjStreamNumber())) {
                w.problem = "an object moved elsewhere than into a stream the update wrote";
                return w;
            }
        } else if (replaced.holds(og.getObj())) {
            w.replacedListed.push_back(og.getObj());
        } else if (!listed || !sameEntry(entry, found->second)) {
            w.problem = "libqpdf reads the input's objects elsewhere than the update did";
            return w;
        }
        if (listed) {
            ++found;
        }
    }
    // Output entries left after the input's last one are new objects, such as a fresh /Info or a
    // cross-reference stream; each must be one the update wrote.
    for (; found != after.end(); ++found) {
        if (!change.replaced.count(found->first.getObj())) {
            w.problem = "the output has an object the update did not write";
            return w;
        }
    }
    return w;
}

std::optional<std::string> AppendCheck::problem(const char* data, long long size,
                                                const Change& change, bool everyObject,
                                                Input* given) {
    if (!change_) {
        // Lets problem() run alone, without the caller having run prepare() and readWritten()
        // first.
        prepare(data, size, change);
        readWritten();
    }
    if (early_) {
        return early_;
    }
    try {
        input_ = given ? std::move(*given)
                       : readInput(data, change.end > 0 ? change.end : size, password_);
        QPDF& input = *input_.pdf;
        QPDF& output = *output_;
        if (input.isEncrypted()) {
            // The same /Encrypt and /ID give the same key for the same password: the output
            // opens as the input does, whatever key read it here.
            const std::string encryption = PdfInput::encryption(input);
            const std::string& key = key_.empty() ? output.getEncryptionKey() : key_;
            // When the input was read with the password but the output with key_, that key must be
            // the very one the password gave for the input.
            if (encryption != PdfInput::encryption(output) ||
                (input_.key.empty() && !key_.empty() && key_ != input.getEncryptionKey())) {
                return "the output's encryption differs from the input's";
            }
            // Read with the key, not the password: the key is this /Encrypt's, and the password
            // gave it from this /Encrypt and /ID.
            if (!input_.key.empty() &&
                (input_.key != key || encryption != keySource_ ||
                 !ObjectCipher::keyOpens(input.getTrailer().getKey("/Encrypt"), key))) {
                return "the key the output was read with is not the input's";
            }
        }

        // The output's newest cross-reference data is the input's as libqpdf reads it, but for
        // what the update replaced: the /Info, the XMP, the object streams it wrote again.
        std::set<int> allowed;
        QPDFObjectHandle info = input.getTrailer().getKey("/Info");
        QPDFObjectHandle xmp = input.getRoot().getKey("/Metadata");
        for (QPDFObjectHandle object : {info, xmp}) {
            if (object.isIndirect()) {
                allowed.insert(object.getObjectID());
            }
        }
        // The catalog's shallow copies are compared without /Metadata, so any other change to the
        // catalog fails the check.
        if (input.isEncrypted() && change.replaced.count(input.getRoot().getObjectID())) {
            QPDFObjectHandle was = input.getRoot().shallowCopy();
            QPDFObjectHandle is = output.getRoot().shallowCopy();
            was.removeKey("/Metadata");
            is.removeKey("/Metadata");
            if (was.unparse() != is.unparse()) {
                return "the catalog changed beyond its /Metadata";
            }
            allowed.insert(input.getRoot().getObjectID());
        }
        // Walked beside once the output's table was copied, or here.
        Walk walked = input_.walked && !everyObject
                          ? std::move(*input_.walked)
                          : walk(input_.table, after_, change, everyObject);
        if (walked.problem) {
            return walked.problem;
        }
        allowed.insert(walked.streams.begin(), walked.streams.end());
        for (int object : walked.replacedListed) {
            if (!allowed.count(object)) {
                return "the update replaced a live object it did not mean to";
            }
        }
        // The live objects to compare: those in an object stream written again, and those next
        // to a blanked range.
        std::set<QPDFObjGen>& compared = walked.compared;
        const std::vector<std::pair<long long, QPDFObjGen>>& offsets = input_.byOffset;
        for (const auto& [begin, end] : change.blanks) {
            // The search key is the largest possible QPDFObjGen, so an object starting exactly at
            // `begin` is still found. Example: with objects at 0, 100, 200 and 300, a blank
            // [150,160) steps back from 200 to 100 and adds 100 and 200. A blank [100,110) adds
            // the same two objects.
            auto it = std::upper_bound(offsets.begin(), offsets.end(),
                                       std::make_pair(begin, QPDFObjGen(0x7fffffff, 0xffff)));
            if (it != offsets.begin()) {
                --it;
            }
            for (; it != offsets.end(); ++it) {
                compared.insert(it->second);
                // The first object starting at or after the blank's end is included, then the scan
                // stops.
                if (it->first >= end) {
                    break;
                }
            }
        }
        for (const QPDFObjGen& og : compared) {
            if (change.replaced.count(og.getObj()) || change.freed.count(og.getObj())) {
                continue;
            }
            QPDFObjectHandle object = input.getObjectByObjGen(og);
            // Cross-reference streams are libqpdf's own to read (it edits their dictionaries);
            // their bytes are compared above, and a blank in one fails the output's reading.
            if (object.isStream() && object.getDict().getKey("/Type").isNameAndEquals("/XRef")) {
                continue;
            }
            const auto read = read_.find(og);
            const auto was = input_.read.find(og);
            // Precomputed raw() text is used where the input thread or readWritten() stored it;
            // otherwise the object is read here.
            if ((was != input_.read.end() ? was->second : raw(object)) !=
                (read != read_.end() ? read->second : raw(output.getObjectByObjGen(og)))) {
                return "object " + og.unparse(' ') + " reads back changed";
            }
        }
        // An object damaged in the input (and so read the same) warns alike in both.
        if (output.numWarnings() > input.numWarnings()) {
            return "libqpdf had to mend the output";
        }
    } catch (const std::exception& e) {
        return std::string("the output cannot be read back: ") + e.what();
    }
    return std::nullopt;
}
