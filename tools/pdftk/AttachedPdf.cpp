// SPDX-License-Identifier: GPL-3.0-or-later
#include "AttachedPdf.h"

#include "HiddenMetadata.h"
#include "MetadataRemoval.h"
#include "ObjectReader.h"

#include <qpdf/Pl_Buffer.hh>
#include <qpdf/Pl_Flate.hh>
#include <qpdf/QPDFCryptoProvider.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFWriter.hh>

#include <stdexcept>
#include <string_view>

namespace {

// As readers take it: the header may come after up to 1024 bytes of anything.
bool isPdf(const std::string& data) {
    return std::string_view(data).substr(0, 1024).find("%PDF-") != std::string_view::npos;
}

std::string md5(const std::string& data) {
    auto hash = QPDFCryptoProvider::getImpl();
    hash->MD5_init();
    hash->MD5_update(reinterpret_cast<const unsigned char*>(data.data()), data.size());
    hash->MD5_finalize();
    unsigned char digest[16];
    hash->MD5_digest(digest);
    return std::string(reinterpret_cast<const char*>(digest), sizeof digest);
}

std::string deflated(const std::string& data) {
    Pl_Buffer out("attachment");
    Pl_Flate flate("attachment", &out, Pl_Flate::a_deflate);
    flate.write(reinterpret_cast<const unsigned char*>(data.data()), data.size());
    flate.finish();
    std::unique_ptr<Buffer> buffer(out.getBuffer());
    return std::string(reinterpret_cast<const char*>(buffer->getBuffer()), buffer->getSize());
}

}  // namespace

std::unique_ptr<QPDF> AttachedPdf::open(QPDFObjectHandle stream, std::string& data,
                                        std::string& why) {
    why.clear();
    if (!stream.isStream()) {
        return nullptr;
    }
    try {
        std::shared_ptr<Buffer> bytes = stream.getStreamData(qpdf_dl_generalized);
        data.assign(reinterpret_cast<const char*>(bytes->getBuffer()), bytes->getSize());
    } catch (const std::exception&) {
        return nullptr;  // data that cannot be decoded is no document we could read either
    }
    if (!isPdf(data)) {
        return nullptr;
    }
    auto pdf = std::make_unique<QPDF>();
    pdf->setSuppressWarnings(true);
    try {
        pdf->processMemoryFile("attachment", data.data(), data.size());
    } catch (const QPDFExc& e) {
        why = e.getErrorCode() == qpdf_e_password ? "encrypted" : "cannot be read";
        return nullptr;
    } catch (const std::exception&) {
        why = "cannot be read";
        return nullptr;
    }
    if (pdf->isEncrypted()) {
        why = "encrypted";
    } else if (HiddenMetadata::isSigned(*pdf)) {
        why = "signed";
    }
    return pdf;
}

std::vector<std::string> AttachedPdf::findings(QPDFObjectHandle stream, const std::string& name,
                                               int depth) {
    const std::string prefix = "Attached PDF " + name + ": ";
    std::string data, why;
    std::unique_ptr<QPDF> pdf;
    try {
        pdf = open(stream, data, why);
    } catch (const std::exception&) {
        why = "cannot be read";
    }
    std::vector<std::string> lines;
    if (!pdf && why.empty()) {
        return lines;
    }
    if (depth >= kMaxDepth) {
        why = "attached too deeply";
    }
    if (pdf) {
        QPDFObjectHandle info = pdf->getTrailer().getKey("/Info");
        for (const char* key : {"Author", "Title", "Creator"}) {
            QPDFObjectHandle value =
                info.isDictionary() ? info.getKey(std::string("/") + key) : info;
            if (value.isString() && !value.getUTF8Value().empty()) {
                lines.push_back(prefix + key + ": " + value.getUTF8Value());
            }
        }
    }
    if (!why.empty()) {
        lines.push_back(prefix + why + ": not cleaned");
        return lines;
    }
    try {
        ObjectReader objects(*pdf);
        for (const std::string& line :
             HiddenMetadata::findingsIn(*pdf, objects, data.data(), data.size(), "", depth + 1)) {
            lines.push_back(prefix + line);
        }
    } catch (const std::exception&) {
        lines.push_back(prefix + "cannot be read: not cleaned");
    }
    return lines;
}

void AttachedPdf::clean(QPDFObjectHandle stream, const std::string& name, int depth,
                        std::vector<std::string>& notCleaned) {
    std::string data, why;
    std::unique_ptr<QPDF> pdf = open(stream, data, why);
    if (!pdf && why.empty()) {
        return;
    }
    if (why.empty() && depth >= kMaxDepth) {
        why = "attached too deeply";
    }
    if (!why.empty()) {
        notCleaned.push_back("attached PDF " + name + " (" + why + ")");
        return;
    }
    std::string cleaned;
    try {
        pdf->getTrailer().removeKey("/Info");
        MetadataRemoval::apply(*pdf, true, true, depth + 1, notCleaned);
        QPDFWriter writer(*pdf);
        writer.setOutputMemory();
        writer.setObjectStreamMode(qpdf_o_preserve);
        writer.write();
        for (const QPDFExc& warning : pdf->getWarnings()) {
            if (warning.getMessageDetail().find("deeply nested") != std::string::npos) {
                throw std::runtime_error("nested too deeply");
            }
        }
        std::shared_ptr<Buffer> out = writer.getBufferSharedPointer();
        cleaned.assign(reinterpret_cast<const char*>(out->getBuffer()), out->getSize());
    } catch (const std::exception&) {
        notCleaned.push_back("attached PDF " + name + " (cannot be rewritten)");
        return;
    }
    stream.replaceStreamData(deflated(cleaned), QPDFObjectHandle::newName("/FlateDecode"),
                             QPDFObjectHandle::newNull());
    QPDFObjectHandle dict = stream.getDict();
    dict.removeKey("/DL");
    if (QPDFObjectHandle params = dict.getKey("/Params"); params.isDictionary()) {
        params.replaceKey("/Size",
                          QPDFObjectHandle::newInteger(static_cast<long long>(cleaned.size())));
        params.replaceKey("/CheckSum", QPDFObjectHandle::newString(md5(cleaned)));
    }
}
