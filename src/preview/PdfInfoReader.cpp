// SPDX-License-Identifier: GPL-3.0-or-later
#include "PdfInfoReader.h"

#include <QFile>
#include <QFileInfo>

#include <qpdf/QPDF.hh>

#include <exception>

namespace {

// qpdf hunts through the whole file for objects when the header is missing; a file that does
// not start like a PDF is no PDF here, and is left after a look at its first bytes.
bool looksLikePdf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    return file.read(1024).contains("%PDF-");
}

}  // namespace

QMap<QString, QString> PdfInfoReader::read(const QString& path) {
    QMap<QString, QString> values;
    // Only regular files: a pipe or a device would block or never end.
    if (!QFileInfo(path).isFile() || !looksLikePdf(path)) {
        return values;
    }
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        // No password: a file that needs one throws here, like any unreadable file.
        pdf.processFile(QFile::encodeName(path).constData());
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
