// SPDX-License-Identifier: GPL-3.0-or-later
#include "MetadataRemoval.h"

#include "AttachedPdf.h"
#include "HiddenMetadata.h"
#include "InfoFile.h"
#include "XmpUpdate.h"

#include <qpdf/QUtil.hh>

#include <optional>
#include <set>

namespace {

void dropCatalogPacket(QPDF& pdf, const std::optional<std::string>& id) {
    QPDFObjectHandle root = pdf.getRoot();
    QPDFObjectHandle metadata = root.getKey("/Metadata");
    if (!metadata.isStream()) {
        root.removeKey("/Metadata");
        return;
    }
    // A packet that cannot be read goes whole: it declares nothing we could keep.
    const std::optional<std::string> packet = XmpUpdate::packetOf(metadata);
    // PDF/A-4 keeps the fields in XMP, /Info at most /ModDate.
    const std::vector<InfoFile::Field> held =
        packet && XmpUpdate::pdfaPart(*packet) >= 4
            ? XmpUpdate::fieldValues(*packet).value_or(std::vector<InfoFile::Field>{})
            : std::vector<InfoFile::Field>{};
    std::vector<InfoFile::Field> info;
    QPDFObjectHandle infoDict = pdf.getTrailer().getKey("/Info");
    for (const char* key : {"Title", "Subject", "Author", "Keywords", "Creator", "Producer",
                            "CreationDate", "ModDate"}) {
        QPDFObjectHandle value =
            infoDict.isDictionary() ? infoDict.getKey(std::string("/") + key) : infoDict;
        std::string text = value.isString() ? value.getUTF8Value() : std::string();
        for (const auto& [name, kept] : held) {
            if (name == key && text.empty()) {
                text = kept;
            }
        }
        info.emplace_back(key, text);
    }
    const std::optional<std::string> kept =
        packet ? XmpUpdate::identificationPacket(*packet, info, id) : std::nullopt;
    if (!kept) {
        root.removeKey("/Metadata");
        return;
    }
    // PDF/A wants every entry /Info holds matched in XMP: one XMP cannot hold (emptied, or a
    // date that is no date) goes from both.
    if (infoDict.isDictionary() &&
        packet->find("http://www.aiim.org/pdfa/ns/id/") != std::string::npos) {
        for (const auto& [key, value] : info) {
            const bool date = key == "CreationDate" || key == "ModDate";
            if (value.empty() || (date && !XmpUpdate::isoDate(value))) {
                infoDict.removeKey("/" + key);
            }
        }
    }
    // A fresh stream: nothing of the old one's dictionary comes along.
    QPDFObjectHandle fresh = QPDFObjectHandle::newStream(&pdf, *kept);
    fresh.getDict().replaceKey("/Type", QPDFObjectHandle::newName("/Metadata"));
    fresh.getDict().replaceKey("/Subtype", QPDFObjectHandle::newName("/XML"));
    root.replaceKey("/Metadata", fresh);
}

// Every place within `object`, dictionaries and arrays written inside it included; what it
// refers to is an object of its own, visited on its own. libqpdf reads nothing nested past its
// limit (the write then refuses), so this recursion stays bounded.
struct Dropper {
    int depth;
    std::vector<std::string>& notCleaned;
    std::set<QPDFObjGen> attached;

    void dropPlaces(QPDFObjectHandle object, bool catalog) {
        if (object.isArray()) {
            for (QPDFObjectHandle item : object.aitems()) {
                if (!item.isIndirect()) {
                    dropPlaces(item, false);
                }
            }
            return;
        }
        QPDFObjectHandle dict = object.isStream() ? object.getDict() : object;
        if (!dict.isDictionary()) {
            return;
        }
        if (!catalog) {
            dict.removeKey("/Metadata");
        }
        dict.removeKey("/PieceInfo");
        if (HiddenMetadata::isComment(dict) ||
            (dict.getKey("/Subtype").isNameAndEquals("/Popup") && dict.hasKey("/Rect"))) {
            dict.removeKey("/T");
        }
        if (QPDFObjectHandle files = dict.getKey("/EF"); files.isDictionary()) {
            for (const std::string& key : files.getKeys()) {
                QPDFObjectHandle file = files.getKey(key);
                if (!file.isIndirect() || attached.insert(file.getObjGen()).second) {
                    AttachedPdf::clean(file, HiddenMetadata::attachmentName(dict), depth,
                                       notCleaned);
                }
            }
        }
        for (const std::string& key : dict.getKeys()) {
            if (QPDFObjectHandle value = dict.getKey(key); !value.isIndirect()) {
                dropPlaces(value, false);
            }
        }
    }
};

// A new /ID where the encryption allows: the old one ties the file to the original. RC4 and
// AES-128 derive their key from /ID[0], so there it stays.
std::optional<std::string> renewIdentifier(QPDF& pdf) {
    int revision = 0, permissions = 0;
    if (pdf.isEncrypted(revision, permissions) && revision < 5) {
        return std::nullopt;
    }
    unsigned char bytes[16];
    QUtil::initializeWithRandomBytes(bytes, sizeof bytes);
    const std::string id(reinterpret_cast<const char*>(bytes), sizeof bytes);
    // libqpdf writes /ID[0] as the document holds it and makes /ID[1] new.
    pdf.getTrailer().replaceKey(
        "/ID", QPDFObjectHandle::newArray(
                   {QPDFObjectHandle::newString(id), QPDFObjectHandle::newString(id)}));
    return id;
}

}  // namespace

void MetadataRemoval::apply(QPDF& pdf, bool dropXmp, bool dropOther, int depth,
                            std::vector<std::string>& notCleaned) {
    const std::optional<std::string> id = dropOther ? renewIdentifier(pdf) : std::nullopt;
    if (dropXmp) {
        dropCatalogPacket(pdf, id);
    }
    if (!dropOther) {
        return;
    }
    beforeFields(pdf);
    const QPDFObjGen root = pdf.getRoot().getObjGen();
    Dropper dropper{depth, notCleaned, {}};
    for (QPDFObjectHandle object : pdf.getAllObjects()) {
        dropper.dropPlaces(object, object.getObjGen() == root);
    }
}

void MetadataRemoval::beforeFields(QPDF& pdf) {
    pdf.getRoot().removeKey("/PieceInfo");
    QPDFObjectHandle info = pdf.getTrailer().getKey("/Info");
    if (info.isDictionary()) {
        for (const std::string& key : info.getKeys()) {
            if (!HiddenMetadata::isStandardKey(key.substr(1))) {
                info.removeKey(key);
            }
        }
    }
}
