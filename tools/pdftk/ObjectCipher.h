// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <qpdf/QPDF.hh>

#include <string>

// The standard security handler of an encrypted document, for the append-only update: strings
// and streams decrypted and encrypted with their object's key, as a reader decrypts them. The
// key comes from libqpdf (user or owner password, the encodings qpdf tries), its ciphers from
// libqpdf's crypto provider; only the AES padding and the place of its IV are ours.
class ObjectCipher {
public:
    // `encrypt` is the document's /Encrypt dictionary, `id` its trailer's /ID. Throws
    // XrefChain::Unsure for a handler it cannot reproduce (public-key, unknown crypt filters),
    // ToolkitError for a wrong password.
    ObjectCipher(QPDFObjectHandle encrypt, QPDFObjectHandle id, const std::string& password,
                 const std::string& what);

    // `object` with every string in it decrypted, or encrypted, for the object `og`; references
    // stay as they are.
    QPDFObjectHandle decryptedStrings(QPDFObjectHandle object, QPDFObjGen og) const;
    QPDFObjectHandle encryptedStrings(QPDFObjectHandle object, QPDFObjGen og) const;
    // A stream's data as stored; `dict` decides, as for a reader, whether it is encrypted at all
    // (cross-reference streams never, metadata not when /EncryptMetadata is false).
    std::string decryptedStream(const std::string& data, QPDFObjectHandle dict,
                                QPDFObjGen og) const;
    std::string encryptedStream(const std::string& data, QPDFObjectHandle dict,
                                QPDFObjGen og) const;

    // The document's key, as libqpdf computed it from the password, and what from: its reading
    // of the /Encrypt and /ID the password was tried on (PdfInput::encryption()).
    const std::string& key() const { return key_; }
    const std::string& keySource() const { return keySource_; }
    // Whether the key can be checked on a document without the password: AES-256's /Perms
    // (keyOpens()). Reading with the key there spares hashing the password again, which is
    // slow by design.
    bool keyCheckable() const { return r_ >= 5; }
    // Whether `key` is the key of the AES-256 handler `encrypt`: its /Perms decrypts with it to
    // its own /P and marker, as a reader checks it.
    static bool keyOpens(QPDFObjectHandle encrypt, const std::string& key);
    // The key of a revision 6 handler `encrypt` when `password` is its user password as given,
    // else empty: two of the slow hashes, where libqpdf's opening takes five.
    static std::string userKey(QPDFObjectHandle encrypt, const std::string& password);

private:
    enum class Method { None, Rc4, Aes };

    Method streamMethod(QPDFObjectHandle dict) const;
    std::string crypt(Method method, bool encrypt, const std::string& data, QPDFObjGen og) const;
    QPDFObjectHandle mapStrings(QPDFObjectHandle object, QPDFObjGen og, bool encrypt) const;

    std::string key_;
    std::string keySource_;
    int v_ = 0;
    int r_ = 0;
    Method strings_ = Method::Rc4;
    Method streams_ = Method::Rc4;
    bool encryptMetadata_ = true;
};
