// SPDX-License-Identifier: GPL-3.0-or-later
#include "PdfInfoReader.h"

#include "PathHelpers.h"

#include <qpdf/QPDF.hh>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <exception>

namespace {

// qpdf hunts through the whole file for objects when the header is missing; a file that does
// not start like a PDF is no PDF here, and is left after a look at its first bytes.
bool looksLikePdf(const QString& path) {
    const int fd = ::open(NameToBytes(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    QByteArray head(1024, '\0');
    const ssize_t got = fd < 0 ? -1 : ::read(fd, head.data(), head.size());
    if (fd >= 0) {
        ::close(fd);
    }
    return got > 0 && head.left(got).contains("%PDF-");
}

}  // namespace

QMap<QString, QString> PdfInfoReader::read(const QString& path) {
    QMap<QString, QString> values;
    // Only regular files: a pipe or a device would block or never end.
    struct stat st {};
    if (::stat(NameToBytes(path).constData(), &st) != 0 || !S_ISREG(st.st_mode) ||
        !looksLikePdf(path)) {
        return values;
    }
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        // No password: a file that needs one throws here, like any unreadable file.
        pdf.processFile(NameToBytes(path).constData());
        QPDFObjectHandle info = pdf.getTrailer().getKey("/Info");
        if (!info.isDictionary()) {
            return values;
        }
        for (const std::string& key : info.getKeys()) {
            QPDFObjectHandle value = info.getKey(key);
            if (value.isString()) {
                values.insert(QString::fromStdString(key.substr(1)),
                              QString::fromStdString(value.getUTF8Value()));
            }
        }
    } catch (const std::exception&) {
        values.clear();
    }
    return values;
}
