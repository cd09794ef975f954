// SPDX-License-Identifier: GPL-3.0-or-later
#include "InfoUpdate.h"

#include "PdfInput.h"
#include "SafeOutput.h"
#include "ToolkitError.h"
#include "XmpUpdate.h"

#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFWriter.hh>

#include <map>

void InfoUpdate::apply(QPDF& pdf, const std::vector<InfoFile::Field>& fields) {
    QPDFObjectHandle trailer = pdf.getTrailer();
    QPDFObjectHandle info = trailer.getKey("/Info");
    if (!info.isDictionary()) {
        info = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
    } else if (!info.isIndirect()) {
        info = pdf.makeIndirectObject(info.shallowCopy());
    }
    trailer.replaceKey("/Info", info);
    for (const auto& [key, value] : fields) {
        info.replaceKey("/" + key, QPDFObjectHandle::newUnicodeString(value));
    }
    QPDFObjectHandle metadata = pdf.getRoot().getKey("/Metadata");
    const std::optional<std::string> packet =
        metadata.isStream() ? XmpUpdate::packetOf(metadata) : std::nullopt;
    const bool pieceInfo = pdf.getRoot().hasKey("/PieceInfo");
    if (const auto settled =
            packet ? XmpUpdate::pdfaPacket(*packet, info, fields, pieceInfo) : std::nullopt) {
        // Uncompressed, so the packet stays findable by tools that scan files for it.
        metadata.replaceStreamData(*settled, QPDFObjectHandle::newNull(),
                                   QPDFObjectHandle::newNull());
        metadata.getDict().removeKey("/DL");
        // PDF/A-4 wants no /Info rather than an empty one.
        if (info.getKeys().empty() && XmpUpdate::pdfaPart(*packet) == 4) {
            trailer.removeKey("/Info");
        }
        return;
    }
    XmpUpdate::apply(pdf, fields);
}

void InfoUpdate::write(QPDF& pdf, SafeOutput& output) {
    QPDFWriter writer(pdf);
    writer.setOutputFile(output.tempPath().c_str(), output.file(), false);
    writer.setPreserveEncryption(true);
    writer.setObjectStreamMode(qpdf_o_preserve);
    // Stream data goes out byte for byte: nothing decoded, nothing (re)compressed.
    writer.setCompressStreams(false);
    writer.setDecodeLevel(qpdf_dl_none);
    writer.setLinearization(pdf.isLinearized());
    writer.write();
    // libqpdf reads an object nested past its limit as null, and the writer would then drop
    // it with nothing but a warning.
    for (const QPDFExc& warning : pdf.getWarnings()) {
        if (warning.getMessageDetail().find("deeply nested") != std::string::npos) {
            throw ToolkitError("cannot write " + output.target() +
                               ": the input holds an object nested too deeply to be kept");
        }
    }
}

void InfoUpdate::verify(const std::string& path, const std::string& password,
                        const std::vector<InfoFile::Field>& fields, long long claimedPages,
                        bool encrypted, const std::string& target,
                        const std::optional<std::string>& metadata) {
    // libqpdf reports success on a truncated file (a full disk), so trust only what reads back.
    const std::string what = "the file written for " + target;
    // Never freed, as the input: the process ends right after.
    verify(*PdfInput::open(path, password, what, true).release(), fields, claimedPages, encrypted,
           target, metadata);
}

void InfoUpdate::verify(QPDF& pdf, const std::vector<InfoFile::Field>& fields,
                        long long claimedPages, bool encrypted, const std::string& target,
                        const std::optional<std::string>& metadata) {
    const long long written = PdfInput::claimedPageCount(pdf);
    if (written != claimedPages) {
        throw ToolkitError("cannot write " + target + ": the written file has " +
                           std::to_string(written) + " pages instead of " +
                           std::to_string(claimedPages));
    }
    if (pdf.isEncrypted() != encrypted) {
        throw ToolkitError("cannot write " + target + ": the encryption was not kept");
    }
    std::map<std::string, std::string> asked;
    for (const auto& [key, value] : fields) {
        asked["/" + key] = value;
    }
    QPDFObjectHandle info = pdf.getTrailer().getKey("/Info");
    QPDFObjectHandle stream = pdf.getRoot().getKey("/Metadata");
    const std::optional<std::string> packet =
        stream.isStream() ? XmpUpdate::packetOf(stream) : std::nullopt;
    const auto xmpHolds = [&](const std::string& key, const std::string& value) {
        if (!packet || XmpUpdate::pdfaPart(*packet) < 4) {
            return false;
        }
        const bool date = key == "CreationDate" || key == "ModDate";
        for (const auto& [name, held] :
             XmpUpdate::fieldValues(*packet).value_or(std::vector<InfoFile::Field>{})) {
            if (name == key) {
                return date ? XmpUpdate::isoDate(value) == XmpUpdate::isoDate(held) : held == value;
            }
        }
        const std::string custom = XmpUpdate::customName(key);
        for (const auto& [name, held] :
             XmpUpdate::properties(*packet).value_or(std::vector<XmpUpdate::Property>{})) {
            if (name == custom) {
                return held == value;
            }
        }
        return false;
    };
    for (const auto& [key, value] : asked) {
        QPDFObjectHandle entry = info.isDictionary() ? info.getKey(key) : QPDFObjectHandle();
        // An emptied field may go whole (PDF/A keeps none without its XMP counterpart), and
        // PDF/A-4 keeps an entry in XMP alone.
        if (!entry.isString() && (value.empty() || xmpHolds(key.substr(1), value))) {
            continue;
        }
        if (!entry.isString() || entry.getUTF8Value() != value) {
            throw ToolkitError("cannot write " + target + ": the field " + key.substr(1) +
                               " does not read back as given");
        }
    }
    if (metadata && XmpUpdate::packetOf(pdf.getRoot().getKey("/Metadata")) != metadata) {
        throw ToolkitError("cannot write " + target + ": the XMP metadata does not read back");
    }
    if (pdf.anyWarnings()) {
        throw ToolkitError("cannot write " + target + ": the written file reads back damaged");
    }
}
