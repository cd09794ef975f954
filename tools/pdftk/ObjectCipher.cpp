// SPDX-License-Identifier: GPL-3.0-or-later
#include "ObjectCipher.h"

#include "PdfInput.h"
#include "XrefChain.h"

#include <qpdf/QPDFCryptoProvider.hh>

#include <cstdint>
#include <cstring>
#include <memory>

namespace {

using Unsure = XrefChain::Unsure;

constexpr size_t kBlock = QPDFCryptoImpl::rijndael_buf_size;

bool hasReference(QPDFObjectHandle object) {
    if (object.isIndirect()) {
        return true;
    }
    if (object.isArray()) {
        for (QPDFObjectHandle& item : object.getArrayAsVector()) {
            if (hasReference(item)) {
                return true;
            }
        }
    }
    if (object.isDictionary()) {
        for (auto& [key, value] : object.getDictAsMap()) {
            if (hasReference(value)) {
                return true;
            }
        }
    }
    return false;
}

// A document of two objects carrying only the input's /Encrypt and /ID: libqpdf checks the
// password and computes the key on it without reading the input's objects.
std::string standIn(const std::string& encrypt, const std::string& id) {
    std::string pdf = "%PDF-1.7\n";
    const std::string objects[] = {"<< /Type /Catalog /Pages 2 0 R >>",
                                   "<< /Type /Pages /Kids [ ] /Count 0 >>"};
    std::string xref = "xref\n0 3\n0000000000 65535 f \n";
    for (int i = 0; i < 2; ++i) {
        char line[32];
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", pdf.size());
        xref += line;
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const std::string at = std::to_string(pdf.size());
    return pdf + xref + "trailer\n<< /Size 3 /Root 1 0 R /Encrypt " + encrypt + " /ID " + id +
           " >>\nstartxref\n" + at + "\n%%EOF\n";
}

std::string sha2(QPDFCryptoImpl& impl, int bits, const std::string& data) {
    impl.SHA2_init(bits);
    impl.SHA2_update(reinterpret_cast<const unsigned char*>(data.data()), data.size());
    impl.SHA2_finalize();
    return impl.SHA2_digest();
}

// The hash revision 6 makes of a password and a salt (ISO 32000-2, algorithm 2.B, for the user:
// no /U data), with libqpdf's crypto provider. Slow by design: some seventy rounds, each
// encrypting 64 copies of the password and the last hash.
std::string passwordHash(QPDFCryptoImpl& impl, const std::string& password,
                         const std::string& salt) {
    std::string k = sha2(impl, 256, password + salt);
    std::string copies;
    std::string e;
    for (unsigned round = 1;; ++round) {
        const std::string unit = password + k;
        copies.clear();
        for (int i = 0; i < 64; ++i) {
            copies += unit;
        }
        e.resize(copies.size());
        unsigned char iv[kBlock];
        std::memcpy(iv, k.data() + kBlock, kBlock);
        impl.rijndael_init(true, reinterpret_cast<const unsigned char*>(k.data()), kBlock, true,
                           iv);
        for (size_t at = 0; at < copies.size(); at += kBlock) {
            impl.rijndael_process(reinterpret_cast<unsigned char*>(copies.data() + at),
                                  reinterpret_cast<unsigned char*>(e.data() + at));
        }
        impl.rijndael_finalize();
        // The first 16 bytes as one big-endian number, mod 3: 256 is 1 mod 3.
        unsigned sum = 0;
        for (size_t i = 0; i < kBlock; ++i) {
            sum += static_cast<unsigned char>(e[i]);
        }
        k = sha2(impl, 256 + 128 * int(sum % 3), e);
        if (round >= 64 && static_cast<unsigned char>(e.back()) <= round - 32) {
            return k.substr(0, 32);
        }
    }
}

}  // namespace

std::string ObjectCipher::userKey(QPDFObjectHandle encrypt, const std::string& password) {
    if (!encrypt.isDictionary() || !encrypt.getKey("/R").isInteger() ||
        encrypt.getKey("/R").getIntValue() != 6 || !encrypt.getKey("/U").isString() ||
        !encrypt.getKey("/UE").isString()) {
        return {};
    }
    const std::string u = encrypt.getKey("/U").getStringValue();
    std::string ue = encrypt.getKey("/UE").getStringValue();
    if (u.size() < 48 || ue.size() < 32) {
        return {};
    }
    // libqpdf's reading of a password: at most 127 bytes, as given.
    const std::string pw = password.substr(0, 127);
    std::shared_ptr<QPDFCryptoImpl> impl = QPDFCryptoProvider::getImpl();
    if (passwordHash(*impl, pw, u.substr(32, 8)) != u.substr(0, 32)) {
        return {};
    }
    // /UE holds the key, encrypted with the hash of the password and the key salt: AES-256,
    // no IV, no padding.
    const std::string wrap = passwordHash(*impl, pw, u.substr(40, 8));
    unsigned char noIv[kBlock] = {};
    impl->rijndael_init(false, reinterpret_cast<const unsigned char*>(wrap.data()), wrap.size(),
                        true, noIv);
    std::string key(32, '\0');
    for (size_t at = 0; at < key.size(); at += kBlock) {
        impl->rijndael_process(reinterpret_cast<unsigned char*>(ue.data() + at),
                               reinterpret_cast<unsigned char*>(key.data() + at));
    }
    impl->rijndael_finalize();
    return key;
}

ObjectCipher::ObjectCipher(QPDFObjectHandle encrypt, QPDFObjectHandle id,
                           const std::string& password, const std::string& what) {
    if (!encrypt.isDictionary() || hasReference(encrypt) || hasReference(id)) {
        throw Unsure("an /Encrypt dictionary with references");
    }
    const std::string bytes = standIn(XrefChain::serialized(encrypt), XrefChain::serialized(id));
    // libqpdf's opening with a password hashes it five times on revision 6 (the owner and the
    // user checks, then both again on the way to the key); a user password as given takes two
    // here, and the key must open /Perms as libqpdf would have checked it. Anything else is
    // libqpdf's to open.
    std::unique_ptr<QPDF> pdf;
    const std::string key = userKey(encrypt, password);
    if (!key.empty() && keyOpens(encrypt, key)) {
        try {
            pdf = PdfInput::openWithKey(bytes.data(), bytes.size(), key, what.c_str());
        } catch (const std::exception&) {
            pdf.reset();
        }
    }
    if (!pdf) {
        pdf = PdfInput::openBytes(bytes, password, what);
    }
    int p = 0;
    QPDF::encryption_method_e stream = QPDF::e_unknown;
    QPDF::encryption_method_e string = QPDF::e_unknown;
    QPDF::encryption_method_e file = QPDF::e_unknown;
    if (!pdf->isEncrypted(r_, p, v_, stream, string, file) || pdf->anyWarnings()) {
        throw Unsure("encryption libqpdf reads only with complaints");
    }
    key_ = pdf->getEncryptionKey();
    keySource_ = PdfInput::encryption(*pdf);
    if (v_ >= 4) {
        auto method = [](QPDF::encryption_method_e m) {
            switch (m) {
                case QPDF::e_none:
                    return Method::None;
                case QPDF::e_rc4:
                    return Method::Rc4;
                case QPDF::e_aes:
                case QPDF::e_aesv3:
                    return Method::Aes;
                default:
                    throw Unsure("an unknown crypt filter");
            }
        };
        strings_ = method(string);
        streams_ = method(stream);
        QPDFObjectHandle metadata = encrypt.getKey("/EncryptMetadata");
        encryptMetadata_ = !metadata.isBool() || metadata.getBoolValue();
    }
}

bool ObjectCipher::keyOpens(QPDFObjectHandle encrypt, const std::string& key) {
    if (!encrypt.isDictionary() || !encrypt.getKey("/Perms").isString() ||
        !encrypt.getKey("/P").isInteger() || key.size() != 32) {
        return false;
    }
    std::string perms = encrypt.getKey("/Perms").getStringValue();
    if (perms.size() < kBlock) {
        return false;
    }
    // /P as 64 bits, little-endian, its upper half all ones; then T or F, and "adb".
    std::string expected;
    unsigned long long bits =
        0xffffffff00000000ULL | std::uint32_t(encrypt.getKey("/P").getIntValue());
    for (int i = 0; i < 8; ++i, bits >>= 8) {
        expected += char(bits & 0xff);
    }
    QPDFObjectHandle metadata = encrypt.getKey("/EncryptMetadata");
    expected += !metadata.isBool() || metadata.getBoolValue() ? "Tadb" : "Fadb";
    std::shared_ptr<QPDFCryptoImpl> impl = QPDFCryptoProvider::getImpl();
    unsigned char block[kBlock];
    unsigned char noIv[kBlock] = {};  // one block: ECB, which some providers run as CBC
    impl->rijndael_init(false, reinterpret_cast<const unsigned char*>(key.data()), key.size(),
                        false, noIv);
    impl->rijndael_process(reinterpret_cast<unsigned char*>(perms.data()), block);
    impl->rijndael_finalize();
    return std::memcmp(block, expected.data(), expected.size()) == 0;
}

ObjectCipher::Method ObjectCipher::streamMethod(QPDFObjectHandle dict) const {
    QPDFObjectHandle type = dict.getKey("/Type");
    if (type.isNameAndEquals("/XRef")) {
        return Method::None;
    }
    if (dict.getKey("/Filter").isOrHasName("/Crypt")) {
        throw Unsure("a stream with a crypt filter of its own");
    }
    if (v_ >= 4 && !encryptMetadata_ && type.isNameAndEquals("/Metadata")) {
        return Method::None;
    }
    return streams_;
}

std::string ObjectCipher::decryptedStream(const std::string& data, QPDFObjectHandle dict,
                                          QPDFObjGen og) const {
    return crypt(streamMethod(dict), false, data, og);
}

std::string ObjectCipher::encryptedStream(const std::string& data, QPDFObjectHandle dict,
                                          QPDFObjGen og) const {
    return crypt(streamMethod(dict), true, data, og);
}

QPDFObjectHandle ObjectCipher::decryptedStrings(QPDFObjectHandle object, QPDFObjGen og) const {
    return mapStrings(object, og, false);
}

QPDFObjectHandle ObjectCipher::encryptedStrings(QPDFObjectHandle object, QPDFObjGen og) const {
    return mapStrings(object, og, true);
}

QPDFObjectHandle ObjectCipher::mapStrings(QPDFObjectHandle object, QPDFObjGen og,
                                          bool encrypt) const {
    // Only strings and the containers holding them are replaced: libqpdf drops a key whose
    // value reads as null, as a reference into the unloaded document does.
    auto mapped = [&](QPDFObjectHandle item) {
        return !item.isIndirect() && (item.isString() || item.isArray() || item.isDictionary());
    };
    if (object.isIndirect()) {
        return object;
    }
    if (object.isString()) {
        return QPDFObjectHandle::newString(crypt(strings_, encrypt, object.getStringValue(), og));
    }
    if (object.isArray()) {
        QPDFObjectHandle array = object.shallowCopy();
        const std::vector<QPDFObjectHandle> items = object.getArrayAsVector();
        for (size_t i = 0; i < items.size(); ++i) {
            if (mapped(items[i])) {
                array.setArrayItem(int(i), mapStrings(items[i], og, encrypt));
            }
        }
        return array;
    }
    if (object.isDictionary()) {
        QPDFObjectHandle dict = object.shallowCopy();
        for (auto& [key, value] : object.getDictAsMap()) {
            if (mapped(value)) {
                dict.replaceKey(key, mapStrings(value, og, encrypt));
            }
        }
        return dict;
    }
    return object;
}

std::string ObjectCipher::crypt(Method method, bool encrypt, const std::string& data,
                                QPDFObjGen og) const {
    if (method == Method::None) {
        return data;
    }
    const bool aes = method == Method::Aes;
    const std::string key = QPDF::compute_data_key(key_, og.getObj(), og.getGen(), aes, v_, r_);
    const auto* k = reinterpret_cast<const unsigned char*>(key.data());
    std::shared_ptr<QPDFCryptoImpl> impl = QPDFCryptoProvider::getImpl();
    std::string out = data;
    auto* bytes = reinterpret_cast<unsigned char*>(out.data());
    if (!aes) {
        impl->RC4_init(k, int(key.size()));
        // Not in place: some providers take no output buffer for in place.
        impl->RC4_process(reinterpret_cast<const unsigned char*>(data.data()), data.size(), bytes);
        impl->RC4_finalize();
        return out;
    }
    unsigned char iv[kBlock];
    if (encrypt) {
        // A fresh IV ahead of the data, and PKCS#5 padding: a whole block when none is needed.
        impl->provideRandomData(iv, kBlock);
        out.append(kBlock - out.size() % kBlock, char(kBlock - out.size() % kBlock));
    } else {
        // As libqpdf reads it: no IV, nothing; a short last block filled with zeros.
        if (out.size() < kBlock) {
            return {};
        }
        std::memcpy(iv, out.data(), kBlock);
        out.erase(0, kBlock);
        if (out.size() % kBlock) {
            out.append(kBlock - out.size() % kBlock, '\0');
        }
    }
    bytes = reinterpret_cast<unsigned char*>(out.data());
    impl->rijndael_init(encrypt, k, key.size(), true, iv);
    std::string result = encrypt ? std::string(reinterpret_cast<const char*>(iv), kBlock) : "";
    unsigned char block[kBlock];
    for (size_t at = 0; at < out.size(); at += kBlock) {
        impl->rijndael_process(bytes + at, block);
        result.append(reinterpret_cast<const char*>(block), kBlock);
    }
    impl->rijndael_finalize();
    if (!encrypt && !result.empty()) {
        // Padding is taken off only when it reads as padding, as libqpdf does.
        const unsigned char last = static_cast<unsigned char>(result.back());
        if (last <= kBlock && result.size() >= last &&
            result.find_first_not_of(char(last), result.size() - last) == std::string::npos) {
            result.resize(result.size() - last);
        }
    }
    return result;
}
