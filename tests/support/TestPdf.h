#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

// Makes PDF files for tests with libqpdf, and reads them back independently of our toolkit.
namespace TestPdf {

enum class Encryption { None, Rc4_40, Rc4_128, Aes128, Aes256 };

struct Spec {
    int pages = 1;
    // Document-information entries, in insertion order of the map's keys; values are text.
    QMap<QString, QString> info;
    Encryption encryption = Encryption::None;
    QString userPassword;
    QString ownerPassword = QStringLiteral("owner");
    bool objectStreams = false;
};

// Writes a PDF; returns false (with a message in *error) on failure.
bool write(const QString& path, const Spec& spec, QString* error = nullptr);

// The file's document information as text values, opened with `password` when given.
// Throws std::runtime_error when the file cannot be read.
QMap<QString, QString> readInfo(const QString& path, const QString& password = {});

int pageCount(const QString& path, const QString& password = {});
bool isEncrypted(const QString& path, const QString& password = {});

QByteArray readBytes(const QString& path);

}  // namespace TestPdf
