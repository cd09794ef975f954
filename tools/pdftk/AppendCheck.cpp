// SPDX-License-Identifier: GPL-3.0-or-later
#include "AppendCheck.h"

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

// The file's bytes, mapped for as long as this lives.
class Mapped {
public:
    explicit Mapped(const std::string& path) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat st;
        if (fd >= 0 && ::fstat(fd, &st) == 0 && st.st_size > 0) {
            void* map = ::mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            if (map != MAP_FAILED) {
                data = static_cast<const char*>(map);
                size = st.st_size;
            }
        }
        if (fd >= 0) {
            ::close(fd);
        }
    }
    ~Mapped() {
        if (data) {
            ::munmap(const_cast<char*>(data), size_t(size));
        }
    }
    Mapped(const Mapped&) = delete;
    Mapped& operator=(const Mapped&) = delete;
    const char* data = nullptr;
    long long size = 0;
};

bool sameEntry(const QPDFXRefEntry& a, const QPDFXRefEntry& b) {
    return a.getType() == b.getType() &&
           (a.getType() == 1 ? a.getOffset() == b.getOffset()
                             : a.getObjStreamNumber() == b.getObjStreamNumber() &&
                                   a.getObjStreamIndex() == b.getObjStreamIndex());
}

std::string raw(QPDFObjectHandle object) {
    if (!object.isStream()) {
        return object.unparseResolved();  // unparse() gives an indirect object as "N G R"
    }
    std::shared_ptr<Buffer> data = object.getRawStreamData();
    return object.getDict().unparse() + " stream " +
           std::string(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
}

std::optional<std::string> changedBytes(const char* in, long long size, const Mapped& out,
                                        const AppendCheck::Change& change) {
    if (!out.data || out.size <= size) {
        return "the output does not hold the input and a revision after it";
    }
    std::vector<AppendCheck::Range> skipped = change.blanks;
    if (change.inPlace.second > change.inPlace.first) {
        skipped.push_back(change.inPlace);
        std::sort(skipped.begin(), skipped.end());
    }
    long long at = 0;
    for (const auto& [begin, end] : skipped) {
        if (begin < at || end > size || std::memcmp(in + at, out.data + at, size_t(begin - at))) {
            return "a byte outside the blanked ranges changed";
        }
        const bool blank = change.inPlace != AppendCheck::Range(begin, end);
        if (blank &&
            std::any_of(out.data + begin, out.data + end, [](char c) { return c != ' '; })) {
            return "a blanked range holds more than spaces";
        }
        at = end;
    }
    if (std::memcmp(in + at, out.data + at, size_t(size - at))) {
        return "a byte outside the blanked ranges changed";
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> AppendCheck::problem(const char* data, long long size,
                                                const std::string& path, const Change& change,
                                                bool everyObject, const std::string& password) {
    const Mapped out(path);
    if (auto bytes = changedBytes(data, size, out, change)) {
        return bytes;
    }
    try {
        QPDF input;
        input.setSuppressWarnings(true);
        const char* pw = password.empty() ? nullptr : password.c_str();
        input.processMemoryFile("input", data, size_t(change.end > 0 ? change.end : size), pw);
        QPDF output;
        output.setSuppressWarnings(true);
        output.processMemoryFile("output", out.data, size_t(out.size), pw);
        const std::map<QPDFObjGen, QPDFXRefEntry> before = input.getXRefTable();
        const std::map<QPDFObjGen, QPDFXRefEntry> after = output.getXRefTable();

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
        for (const auto& [og, entry] : before) {
            if (entry.getType() == 2) {
                allowed.insert(entry.getObjStreamNumber());
            }
        }
        for (const auto& [og, entry] : before) {
            const auto found = after.find(og);
            if (change.freed.count(og.getObj())) {
                if (found != after.end()) {
                    return "an object the update freed is still there";
                }
            } else if (change.moved.count(og.getObj())) {
                if (found == after.end() || found->second.getType() != 2 ||
                    !change.replaced.count(found->second.getObjStreamNumber())) {
                    return "an object moved elsewhere than into a stream the update wrote";
                }
            } else if (change.replaced.count(og.getObj())) {
                if (!allowed.count(og.getObj())) {
                    return "the update replaced a live object it did not mean to";
                }
            } else if (found == after.end() || !sameEntry(entry, found->second)) {
                return "libqpdf reads the input's objects elsewhere than the update did";
            }
        }
        for (const auto& [og, entry] : after) {
            if (!before.count(og) && !change.replaced.count(og.getObj())) {
                return "the output has an object the update did not write";
            }
        }

        // The live objects to compare: those next to a blanked range, and those in an object
        // stream written again.
        std::set<QPDFObjGen> compared;
        std::vector<std::pair<long long, QPDFObjGen>> offsets;
        for (const auto& [og, entry] : before) {
            if (everyObject || change.moved.count(og.getObj()) ||
                (entry.getType() == 2 && change.replaced.count(entry.getObjStreamNumber()))) {
                compared.insert(og);
            } else if (entry.getType() == 1) {
                offsets.emplace_back(entry.getOffset(), og);
            }
        }
        std::sort(offsets.begin(), offsets.end());
        for (const auto& [begin, end] : change.blanks) {
            auto it = std::upper_bound(offsets.begin(), offsets.end(),
                                       std::make_pair(begin, QPDFObjGen(0x7fffffff, 0xffff)));
            if (it != offsets.begin()) {
                --it;
            }
            for (; it != offsets.end(); ++it) {
                compared.insert(it->second);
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
            if (raw(object) != raw(output.getObjectByObjGen(og))) {
                return "object " + og.unparse(' ') + " reads back changed";
            }
        }
        // An object damaged in the input (and so read the same) warns alike in both.
        if (output.getWarnings().size() > input.getWarnings().size()) {
            return "libqpdf had to mend the output";
        }
    } catch (const std::exception& e) {
        return std::string("the output cannot be read back: ") + e.what();
    }
    return std::nullopt;
}
