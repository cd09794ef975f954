#include "PdfInput.h"

#include "ToolkitError.h"

#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace {

// libqpdf's messages may span lines; ours are one line.
std::string oneLine(std::string s) {
    for (char& c : s) {
        if (c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    return s;
}

}  // namespace

void PdfInput::open(QPDF& pdf, const std::string& path, const std::string& password,
                    const std::string& what) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) {
        throw ToolkitError("cannot open " + what + ": " + std::strerror(errno));
    }
    if (S_ISDIR(st.st_mode)) {
        throw ToolkitError("cannot open " + what + ": it is a folder");
    }
    if (st.st_size == 0) {
        throw ToolkitError("cannot open " + what + ": the file is empty");
    }
    pdf.setSuppressWarnings(true);
    try {
        pdf.processFile(path.c_str(), password.empty() ? nullptr : password.c_str());
    } catch (const QPDFExc& e) {
        if (e.getErrorCode() == qpdf_e_password) {
            throw ToolkitError("cannot open " + what + ": " +
                               (password.empty() ? "the file needs a password" : "wrong password"));
        }
        if (e.getErrorCode() == qpdf_e_system) {
            throw ToolkitError("cannot open " + what + ": " + oneLine(e.getMessageDetail()));
        }
        throw ToolkitError("cannot open " + what + ": not a PDF file or damaged beyond repair (" +
                           oneLine(e.getMessageDetail()) + ")");
    } catch (const std::exception& e) {
        throw ToolkitError("cannot open " + what + ": " + oneLine(e.what()));
    }
}

int PdfInput::pageCount(QPDF& pdf, const std::string& what) {
    try {
        if (!pdf.getRoot().isDictionary()) {
            throw std::runtime_error("no document catalog");
        }
        return static_cast<int>(QPDFPageDocumentHelper(pdf).getAllPages().size());
    } catch (const std::exception& e) {
        throw ToolkitError("cannot read " + what + ": not a PDF file or damaged beyond repair (" +
                           oneLine(e.what()) + ")");
    }
}

long long PdfInput::claimedPageCount(QPDF& pdf) {
    QPDFObjectHandle count = pdf.getRoot().getKey("/Pages").getKey("/Count");
    return count.isInteger() ? count.getIntValue() : -1;
}
