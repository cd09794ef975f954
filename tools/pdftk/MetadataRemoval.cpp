// SPDX-License-Identifier: GPL-3.0-or-later
#include "MetadataRemoval.h"

#include "HiddenMetadata.h"
#include "InfoFile.h"
#include "XmpUpdate.h"

namespace {

void dropCatalogPacket(QPDF& pdf) {
    QPDFObjectHandle root = pdf.getRoot();
    QPDFObjectHandle metadata = root.getKey("/Metadata");
    if (!metadata.isStream()) {
        root.removeKey("/Metadata");
        return;
    }
    std::vector<InfoFile::Field> info;
    QPDFObjectHandle infoDict = pdf.getTrailer().getKey("/Info");
    for (const char* key : {"Title", "Subject", "Author", "Keywords", "Creator", "Producer",
                            "CreationDate", "ModDate"}) {
        QPDFObjectHandle value =
            infoDict.isDictionary() ? infoDict.getKey(std::string("/") + key) : infoDict;
        info.emplace_back(key, value.isString() ? value.getUTF8Value() : std::string());
    }
    // A packet that cannot be read goes whole: it declares nothing we could keep.
    const std::optional<std::string> packet = XmpUpdate::packetOf(metadata);
    const std::optional<std::string> kept =
        packet ? XmpUpdate::identificationPacket(*packet, info) : std::nullopt;
    if (!kept) {
        root.removeKey("/Metadata");
        return;
    }
    // A fresh stream: nothing of the old one's dictionary comes along.
    QPDFObjectHandle fresh = QPDFObjectHandle::newStream(&pdf, *kept);
    fresh.getDict().replaceKey("/Type", QPDFObjectHandle::newName("/Metadata"));
    fresh.getDict().replaceKey("/Subtype", QPDFObjectHandle::newName("/XML"));
    root.replaceKey("/Metadata", fresh);
}

}  // namespace

void MetadataRemoval::apply(QPDF& pdf, bool dropXmp, bool dropOther) {
    if (dropXmp) {
        dropCatalogPacket(pdf);
    }
    if (!dropOther) {
        return;
    }
    QPDFObjectHandle info = pdf.getTrailer().getKey("/Info");
    if (info.isDictionary()) {
        for (const std::string& key : info.getKeys()) {
            if (!HiddenMetadata::isStandardKey(key.substr(1))) {
                info.removeKey(key);
            }
        }
    }
    const QPDFObjGen root = pdf.getRoot().getObjGen();
    for (QPDFObjectHandle object : pdf.getAllObjects()) {
        QPDFObjectHandle dict = object.isStream() ? object.getDict() : object;
        if (!dict.isDictionary()) {
            continue;
        }
        if (object.getObjGen() != root) {
            dict.removeKey("/Metadata");
        }
        dict.removeKey("/PieceInfo");
        if (HiddenMetadata::isComment(dict) ||
            (dict.getKey("/Subtype").isNameAndEquals("/Popup") && dict.hasKey("/Rect"))) {
            dict.removeKey("/T");
        }
    }
}
