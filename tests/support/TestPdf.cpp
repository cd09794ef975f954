// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestPdf.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <qpdf/Pl_Flate.hh>
#include <qpdf/Pl_String.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFCryptoProvider.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <stdexcept>

namespace TestPdf {

namespace {

std::string utf8(const QString& s) {
    return s.toUtf8().toStdString();
}

QPDFObjectHandle newPage(QPDF& pdf, int number) {
    const std::string content =
        "BT /F1 24 Tf 72 720 Td (Page " + std::to_string(number) + ") Tj ET\n";
    QPDFObjectHandle stream = QPDFObjectHandle::newStream(&pdf, content);
    QPDFObjectHandle font = pdf.makeIndirectObject(
        QPDFObjectHandle::parse("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"));
    QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
    resources.replaceKey("/Font", QPDFObjectHandle::newDictionary({{"/F1", font}}));
    QPDFObjectHandle page = QPDFObjectHandle::parse("<< /Type /Page /MediaBox [0 0 612 792] >>");
    page.replaceKey("/Contents", stream);
    page.replaceKey("/Resources", resources);
    return pdf.makeIndirectObject(page);
}

void open(QPDF& pdf, const QString& path, const QString& password) {
    pdf.setSuppressWarnings(true);
    pdf.processFile(utf8(path).c_str(), password.isEmpty() ? nullptr : utf8(password).c_str());
}

}  // namespace

bool write(const QString& path, const Recipe& recipe, QString* error) {
    try {
        QPDF pdf;
        pdf.emptyPDF();
        QPDFPageDocumentHelper pages(pdf);
        for (int i = 1; i <= recipe.pages; ++i) {
            pages.addPage(newPage(pdf, i), false);
        }
        if (!recipe.info.isEmpty()) {
            QPDFObjectHandle info = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
            for (auto it = recipe.info.cbegin(); it != recipe.info.cend(); ++it) {
                info.replaceKey("/" + utf8(it.key()),
                                QPDFObjectHandle::newUnicodeString(utf8(it.value())));
            }
            pdf.getTrailer().replaceKey("/Info", info);
        }
        if (!recipe.xmp.isEmpty()) {
            QPDFObjectHandle stream = QPDFObjectHandle::newStream(&pdf, recipe.xmp.toStdString());
            stream.getDict().replaceKey("/Type", QPDFObjectHandle::newName("/Metadata"));
            stream.getDict().replaceKey("/Subtype", QPDFObjectHandle::newName("/XML"));
            pdf.getRoot().replaceKey("/Metadata", stream);
        }
        if (recipe.shape) {
            recipe.shape(pdf);
        }
        QPDFWriter writer(pdf, utf8(path).c_str());
        writer.setStaticID(false);
        if (recipe.objectStreams) {
            writer.setObjectStreamMode(qpdf_o_generate);
        }
        writer.setLinearization(recipe.linearize);
        writer.setCompressStreams(recipe.compressStreams);
        const std::string user = utf8(recipe.userPassword);
        const std::string owner = utf8(recipe.ownerPassword);
        switch (recipe.encryption) {
            case Encryption::None:
                break;
            case Encryption::Rc4_40:
                writer.setR2EncryptionParametersInsecure(user.c_str(), owner.c_str(), true, true,
                                                         true, true);
                break;
            case Encryption::Rc4_128:
                writer.setR3EncryptionParametersInsecure(user.c_str(), owner.c_str(), true, true,
                                                         true, true, true, true, qpdf_r3p_full);
                break;
            case Encryption::Aes128:
                writer.setR4EncryptionParametersInsecure(user.c_str(), owner.c_str(), true, true,
                                                         true, true, true, true, qpdf_r3p_full,
                                                         true, true);
                break;
            case Encryption::Aes256:
                writer.setR6EncryptionParameters(user.c_str(), owner.c_str(), true, true, true,
                                                 true, true, true, qpdf_r3p_full, true);
                break;
        }
        writer.write();
        return true;
    } catch (const std::exception& e) {
        if (error) {
            *error = QString::fromUtf8(e.what());
        }
        return false;
    }
}

const QMap<QString, QString> kEveryField = {{"Title", "Old title"},
                                            {"Subject", "Subject before"},
                                            {"Author", "Old author"},
                                            {"Keywords", "kept, words"},
                                            {"Creator", "Creator before"},
                                            {"Producer", "Producer before"},
                                            {"CreationDate", "D:20010101000000Z"},
                                            {"ModDate", "D:20020202000000+02'00'"}};

QString make(const QString& folder, const QString& name, const Recipe& recipe) {
    const QString path = QDir(folder).filePath(name);
    QString error;
    if (!QDir().mkpath(QFileInfo(path).path()) || !write(path, recipe, &error)) {
        throw std::runtime_error("cannot write " + utf8(path) + ": " + utf8(error));
    }
    return path;
}

QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

QMap<QString, QString> readInfo(const QString& path, const QString& password) {
    QPDF pdf;
    open(pdf, path, password);
    QMap<QString, QString> values;
    QPDFObjectHandle info = pdf.getTrailer().getKey("/Info");
    if (!info.isDictionary()) {
        return values;
    }
    for (const std::string& key : info.getKeys()) {
        QPDFObjectHandle value = info.getKey(key);
        const QString name = QString::fromStdString(key.substr(1));
        values.insert(name, value.isString() ? QString::fromStdString(value.getUTF8Value())
                                             : QString::fromStdString(value.unparse()));
    }
    return values;
}

int pageCount(const QString& path, const QString& password) {
    QPDF pdf;
    open(pdf, path, password);
    return static_cast<int>(QPDFPageDocumentHelper(pdf).getAllPages().size());
}

QByteArray metadata(const QString& path, const QString& password) {
    QPDF pdf;
    open(pdf, path, password);
    QPDFObjectHandle stream = pdf.getRoot().getKey("/Metadata");
    if (!stream.isStream()) {
        return {};
    }
    const std::shared_ptr<Buffer> data = stream.getStreamData(qpdf_dl_generalized);
    return QByteArray(reinterpret_cast<const char*>(data->getBuffer()),
                      static_cast<qsizetype>(data->getSize()));
}

bool isEncrypted(const QString& path, const QString& password) {
    QPDF pdf;
    open(pdf, path, password);
    return pdf.isEncrypted();
}

QByteArray readBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("cannot read " + utf8(path));
    }
    return file.readAll();
}

void writeBytes(const QString& path, const QByteArray& bytes, QIODevice::OpenMode mode) {
    QFile file(path);
    if (!QDir().mkpath(QFileInfo(path).path()) || !file.open(mode) ||
        file.write(bytes) != bytes.size()) {
        throw std::runtime_error("cannot write " + utf8(path));
    }
}

namespace {

qint64 lastStartxref(const QByteArray& bytes) {
    const qsizetype at = bytes.lastIndexOf("startxref");
    if (at < 0) {
        throw std::runtime_error("no startxref");
    }
    return bytes.mid(at + 9).trimmed().split('\n').value(0).trimmed().toLongLong();
}

}  // namespace

bool writeRaw(const QString& path, const QList<QByteArray>& objects,
              const QByteArray& trailerEntries) {
    QByteArray pdf = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    QList<qsizetype> offsets;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        offsets.append(pdf.size());
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (qsizetype offset : offsets) {
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    }
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " " + trailerEntries +
           " >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(pdf) == pdf.size();
}

void appendInfoRevision(const QString& path, const QByteArray& infoDictionary,
                        const QString& password, int generation) {
    QPDF pdf;
    open(pdf, path, password);
    QPDFObjectHandle trailer = pdf.getTrailer();
    const int number = trailer.getKey("/Size").getIntValueAsInt();
    std::string entries = " /Root " + trailer.getKey("/Root").unparse();
    QPDFObjectHandle info = QPDFObjectHandle::parse(infoDictionary.toStdString());
    int r = 0, p = 0, v = 0;
    QPDF::encryption_method_e stream, string, file;
    if (pdf.isEncrypted(r, p, v, stream, string, file)) {
        const std::string key =
            QPDF::compute_data_key(pdf.getEncryptionKey(), number, generation, false, v, r);
        const auto rc4 = QPDFCryptoProvider::getImpl();
        for (auto& [name, value] : info.getDictAsMap()) {
            if (!value.isString()) {
                continue;
            }
            if (v >= 4) {
                throw std::runtime_error("only RC4 strings are written here");
            }
            const std::string plain = value.getStringValue();
            std::string text(plain.size(), '\0');
            rc4->RC4_init(reinterpret_cast<const unsigned char*>(key.data()), int(key.size()));
            rc4->RC4_process(reinterpret_cast<const unsigned char*>(plain.data()), plain.size(),
                             reinterpret_cast<unsigned char*>(text.data()));
            rc4->RC4_finalize();
            info.replaceKey(name, QPDFObjectHandle::newString(text));
        }
        entries += " /Encrypt " + trailer.getKey("/Encrypt").unparse() + " /ID " +
                   trailer.getKey("/ID").unparse();
    }
    const QByteArray gen = QByteArray::number(generation);
    const QByteArray old = readBytes(path);
    QByteArray tail = "\n";
    const qsizetype objectAt = old.size() + tail.size();
    tail += QByteArray::number(number) + " " + gen + " obj\n" +
            QByteArray::fromStdString(info.unparse()) + "\nendobj\n";
    const qsizetype xref = old.size() + tail.size();
    tail += "xref\n" + QByteArray::number(number) + " 1\n" +
            QByteArray::number(objectAt).rightJustified(10, '0') + " " +
            gen.rightJustified(5, '0') + " n \ntrailer\n<< /Size " +
            QByteArray::number(number + 1) + QByteArray::fromStdString(entries) + " /Info " +
            QByteArray::number(number) + " " + gen + " R /Prev " +
            QByteArray::number(lastStartxref(old)) + " >>\nstartxref\n" + QByteArray::number(xref) +
            "\n%%EOF\n";
    writeBytes(path, tail, QIODevice::Append);
}

void breakStartxref(const QString& path) {
    QByteArray bytes = readBytes(path);
    const qsizetype at = bytes.lastIndexOf("startxref");
    bytes.truncate(at);
    bytes += "startxref\n" + QByteArray::number(bytes.size() / 3) + "\n%%EOF\n";
    writeBytes(path, bytes, QIODevice::WriteOnly | QIODevice::Truncate);
}

QList<QByteArray> pageContents(const QString& path, const QString& password) {
    QPDF pdf;
    open(pdf, path, password);
    QList<QByteArray> pages;
    for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(pdf).getAllPages()) {
        std::string content;
        for (QPDFObjectHandle& stream : page.getPageContents()) {
            auto buffer = stream.getStreamData(qpdf_dl_all);
            content.append(reinterpret_cast<const char*>(buffer->getBuffer()), buffer->getSize());
        }
        pages.append(QByteArray::fromStdString(content));
    }
    return pages;
}

QByteArray everyStreamInflated(const QByteArray& bytes) {
    QByteArray all;
    for (qsizetype at = bytes.indexOf("stream"); at >= 0; at = bytes.indexOf("stream", at + 1)) {
        const qsizetype end = bytes.indexOf("endstream", at + 6);
        if (end < 0 || (bytes[at + 6] != '\n' && bytes[at + 6] != '\r')) {
            continue;
        }
        std::string out;
        try {
            Pl_String sink("test", nullptr, out);
            Pl_Flate inflate("test", &sink, Pl_Flate::a_inflate);
            inflate.write(reinterpret_cast<const unsigned char*>(bytes.constData()) + at + 7,
                          size_t(end - at - 7));
            inflate.finish();
        } catch (const std::exception&) {
        }
        all += QByteArray::fromStdString(out);
        at = end + 8;  // past "endstream"
    }
    return all;
}

Structure structure(const QString& path, const QString& password) {
    QPDF pdf;
    open(pdf, path, password);
    Structure s;
    int permissions = 0;
    s.encrypted = pdf.isEncrypted(s.encryptionRevision, permissions);
    s.linearized = pdf.isLinearized();
    for (const auto& [og, entry] : pdf.getXRefTable()) {
        if (entry.getType() == 2) {
            s.objectStreams = true;
        }
    }
    s.infoIndirect = pdf.getTrailer().getKey("/Info").isIndirect();
    QPDFPageDocumentHelper(pdf).getAllPages();
    s.warnings = pdf.anyWarnings();
    return s;
}

}  // namespace TestPdf
