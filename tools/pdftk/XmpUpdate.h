// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "InfoFile.h"

#include <qpdf/QPDF.hh>

#include <optional>
#include <string>
#include <utility>
#include <vector>

// Keeps the catalog's XMP metadata in step with the /Info fields update_info sets, so viewers that
// prefer XMP show the new values. Title, Subject, Author, Keywords, Creator, Producer,
// CreationDate and ModDate have XMP counterparts; other keys touch no XMP. An empty value, or a
// date that is not a PDF date, removes the counterpart, so no stale value stays on screen.
class XmpUpdate {
public:
    enum class Result { NoMetadata, NothingToChange, Updated, LeftAsItWas };

    // `fields` hold the final /Info values of the keys given. A document without XMP gets none;
    // XMP that cannot be decoded or parsed is left byte for byte.
    static Result apply(QPDF& pdf, const std::vector<InfoFile::Field>& fields);

    // Whether any of `fields` has an XMP counterpart; without one the packet is left alone.
    static bool touches(const std::vector<InfoFile::Field>& fields);
    // Sets up Exempi, which otherwise happens on first use; false when it cannot be.
    static bool initialise();

    // The stream's data decoded, unless a filter cannot be undone or it is far too large.
    static std::optional<std::string> packetOf(QPDFObjectHandle stream);

    // The packet with the fields applied, keeping every other property, its packet wrapper and
    // its writable padding; nullopt when the packet is not XMP that can be parsed.
    static std::optional<std::string> updatedPacket(const std::string& packet,
                                                    const std::vector<InfoFile::Field>& fields);

    // A date any PdfDate reads, in ISO 8601 as XMP writes dates; nullopt for anything else.
    static std::optional<std::string> isoDate(const std::string& pdfDate);

    // Every leaf value of a packet as ("prefix:name", value), an array's items under the array's
    // name, qualifiers left out; nullopt when it is not XMP that can be parsed.
    using Property = std::pair<std::string, std::string>;
    static std::optional<std::vector<Property>> properties(const std::string& packet);

    // The eight fields as the packet holds them, by /Info key, in field order: a language
    // alternative's x-default entry, an array's items joined with ", ", Keywords from
    // pdf:Keywords or else dc:subject, dates as stored; nullopt when it is not XMP.
    static std::optional<std::vector<InfoFile::Field>> fieldValues(const std::string& packet);

    // The words of a Keywords value, as dc:subject holds them.
    static std::vector<std::string> keywordList(const std::string& keywords);

    // The PDF/A part a packet declares (pdfaid:part), 0 for none or what cannot be parsed.
    static int pdfaPart(const std::string& packet);

    // For a packet declaring PDF/A: brings `info` (the final /Info dictionary, changed in place)
    // and the packet in step by the rule of its part, `changed` the fields just set; nullopt,
    // with `info` untouched, for any other packet. PDF/A-1 to -3: every entry of the eight left in
    // /Info has its XMP counterpart with the same value; one XMP cannot hold (emptied, or a date
    // that is no date) goes from both. PDF/A-4 keeps the metadata in XMP: a value only /Info
    // held, or just set, moves there, other entries as custom properties (customName()), and
    // /Info keeps at most /ModDate, when the catalog has a /PieceInfo (`pieceInfo`), or an entry
    // XMP cannot hold. A part unknown is left to apply().
    static std::optional<std::string> pdfaPacket(const std::string& packet, QPDFObjectHandle info,
                                                 const std::vector<InfoFile::Field>& changed,
                                                 bool pieceInfo = false);

    // Where PDF/A-4's XMP keeps an /Info entry other than the eight: "pdf:Trapped", else
    // "pdfx:" and the key as an XML name.
    static std::string customName(const std::string& key);

    // What a packet declaring PDF/A or PDF/UA keeps when the rest of it goes: the pdfaid and
    // pdfuaid identification, the extension schemas that describe them, and the counterparts of
    // `info` (the final /Info values), so the file still claims what it is and its XMP matches
    // /Info; nullopt when the packet declares neither or cannot be parsed. With `fileId` (the
    // file's new /ID[0]) a document and instance ID the packet held come back new.
    static std::optional<std::string> identificationPacket(
        const std::string& packet, const std::vector<InfoFile::Field>& info,
        const std::optional<std::string>& fileId = std::nullopt);

private:
    struct Custom;
    static std::optional<std::string> edited(const std::string& packet,
                                             const std::vector<InfoFile::Field>& fields,
                                             std::vector<Custom>* custom);
};
