// SPDX-License-Identifier: GPL-3.0-or-later
#include "PdfInput.h"

#include "ToolkitError.h"

#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <qpdf/Buffer.hh>
#include <qpdf/BufferInputSource.hh>
#include <qpdf/QUtil.hh>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>

namespace {

// libqpdf's messages may span lines; ours are one line.
std::string oneLine(std::string s) {
    // Carriage returns and line feeds become spaces, so a message stays on one line.
    for (char& c : s) {
        if (c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    return s;
}

// Reading through a mapping spares libqpdf thousands of small seek-and-read calls on a big file.
void* mapWhole(const std::string& path, const struct stat& st) {
    // Only a regular file is mapped. Other files, and a failed mmap, give nullptr, and the caller
    // then reads the file by path; a failed open throws instead.
    if (!S_ISREG(st.st_mode)) {
        return nullptr;
    }
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) {
        throw ToolkitError("cannot open " + path + ": " + std::strerror(errno));
    }
    // The mapping stays valid after the descriptor is closed. It covers the size that stat
    // reported.
    void* map = ::mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    return map == MAP_FAILED ? nullptr : map;
}

}  // namespace

std::unique_ptr<QPDF> PdfInput::open(const std::string& path, const std::string& password,
                                     const std::string& what, bool mapped) {
    struct stat st;
    // Checked in order: a failed stat, a folder, an empty file. Each gives its own message.
    if (::stat(path.c_str(), &st) != 0) {
        throw ToolkitError("cannot open " + what + ": " + std::strerror(errno));
    }
    if (S_ISDIR(st.st_mode)) {
        throw ToolkitError("cannot open " + what + ": it is a folder");
    }
    if (st.st_size == 0) {
        throw ToolkitError("cannot open " + what + ": the file is empty");
    }
    // Left mapped for the life of the process, as the document is.
    void* map = mapped ? mapWhole(path, st) : nullptr;
    return withPassword(
        [&](QPDF& pdf, const char* pw) {
            if (map) {
                auto* buffer = new Buffer(static_cast<unsigned char*>(map), size_t(st.st_size));
                // Each password attempt wraps the same mapping in a new input source for a new
                // QPDF.
                pdf.processInputSource(std::make_shared<BufferInputSource>(path, buffer), pw);
            } else {
                pdf.processFile(path.c_str(), pw);
            }
        },
        password, what);
}

std::unique_ptr<QPDF> PdfInput::openBytes(const std::string& bytes, const std::string& password,
                                          const std::string& what) {
    // The string's bytes are passed by pointer, not copied here.
    return openBytes(bytes.data(), bytes.size(), password, what);
}

std::unique_ptr<QPDF> PdfInput::openBytes(const char* data, size_t size,
                                          const std::string& password, const std::string& what) {
    // `what` is also the description libqpdf uses for the document.
    return withPassword(
        [&](QPDF& pdf, const char* pw) { pdf.processMemoryFile(what.c_str(), data, size, pw); },
        password, what);
}

std::unique_ptr<QPDF> PdfInput::openWithKey(const char* data, size_t size, const std::string& key,
                                            const char* what) {
    auto pdf = std::make_unique<QPDF>();
    pdf->setSuppressWarnings(true);
    // The password is read as the hex form of the encryption key, so the raw key is hex-encoded
    // first. Nothing is caught, so libqpdf's exceptions reach the caller.
    pdf->setPasswordIsHexKey(true);
    pdf->processMemoryFile(what, data, size, QUtil::hex_encode(key).c_str());
    return pdf;
}

std::unique_ptr<QPDF> PdfInput::withPassword(const std::function<void(QPDF&, const char*)>& process,
                                             const std::string& password, const std::string& what) {
    // As qpdf's own command line does: the password as given, then the same text in the other
    // encodings a PDF writer may have used (a UTF-8 password on an RC4 or AES-128 file was
    // most likely encoded as PDFDocEncoding), then none: a password given for a batch is
    // no reason to refuse a file that opens without one. A failed QPDF is not reused.
    std::vector<std::string> candidates = {password};
    // With no password, the list is one empty entry, so a single attempt is made with none.
    if (!password.empty()) {
        candidates = QUtil::possible_repaired_encodings(password);
        candidates.emplace_back();
    }
    // The loop ends in a return or a throw; continue runs only while another candidate is left.
    for (size_t i = 0;; ++i) {
        auto pdf = std::make_unique<QPDF>();
        pdf->setSuppressWarnings(true);
        // An empty candidate means opening with no password.
        const char* pw = candidates[i].empty() ? nullptr : candidates[i].c_str();
        try {
            process(*pdf, pw);
            return pdf;
        } catch (const QPDFExc& e) {
            if (e.getErrorCode() == qpdf_e_password) {
                if (i + 1 < candidates.size()) {
                    continue;
                }
                // Only the last candidate's failure reports a password problem, worded by whether
                // a password was given.
                throw ToolkitError(
                    "cannot open " + what + ": " +
                    (password.empty() ? "the file needs a password" : "wrong password"));
            }
            // Operating-system errors carry libqpdf's detail alone.
            if (e.getErrorCode() == qpdf_e_system) {
                throw ToolkitError("cannot open " + what + ": " + oneLine(e.getMessageDetail()));
            }
            throw ToolkitError("cannot open " + what +
                               ": not a PDF file or damaged beyond repair (" +
                               oneLine(e.getMessageDetail()) + ")");
        } catch (const std::exception& e) {
            // Any other exception still becomes a ToolkitError, so callers catch one type.
            throw ToolkitError("cannot open " + what + ": " + oneLine(e.what()));
        }
    }
}

int PdfInput::pageCount(QPDF& pdf, const std::string& what) {
    try {
        // A catalog that is not a dictionary is reported like any other damage.
        if (!pdf.getRoot().isDictionary()) {
            throw std::runtime_error("no document catalog");
        }
        // getAllPages walks the whole tree, so a tree libqpdf cannot read fails here.
        return static_cast<int>(QPDFPageDocumentHelper(pdf).getAllPages().size());
    } catch (const std::exception& e) {
        throw ToolkitError("cannot read " + what + ": not a PDF file or damaged beyond repair (" +
                           oneLine(e.what()) + ")");
    }
}

std::string PdfInput::encryption(QPDF& pdf) {
    QPDFObjectHandle trailer = pdf.getTrailer();
    // Missing keys unparse as "null", so two unencrypted documents compare equal.
    return trailer.getKey("/Encrypt").unparseResolved() + " " +
           trailer.getKey("/ID").unparseResolved();
}

long long PdfInput::claimedPageCount(QPDF& pdf) {
    QPDFObjectHandle count = pdf.getRoot().getKey("/Pages").getKey("/Count");
    // A /Count that is not an integer gives -1. A negative integer comes back as it is.
    return count.isInteger() ? count.getIntValue() : -1;
}
