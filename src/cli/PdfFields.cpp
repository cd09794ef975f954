// SPDX-License-Identifier: GPL-3.0-or-later
#include "PdfFields.h"

#include "PathHelpers.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

#include <qpdf/QPDF.hh>

#include <exception>
#include <memory>

#include <sys/stat.h>

namespace {

struct XmpProperty {
    const char* key;
    const char* name;
    const char* ns;
};

constexpr XmpProperty kXmp[] = {
    {"Title", "dc:title", "http://purl.org/dc/elements/1.1/"},
    {"Subject", "dc:description", "http://purl.org/dc/elements/1.1/"},
    {"Author", "dc:creator", "http://purl.org/dc/elements/1.1/"},
    {"Keywords", "pdf:Keywords", "http://ns.adobe.com/pdf/1.3/"},
    {"Creator", "xmp:CreatorTool", "http://ns.adobe.com/xap/1.0/"},
    {"Producer", "pdf:Producer", "http://ns.adobe.com/pdf/1.3/"},
    {"CreationDate", "xmp:CreateDate", "http://ns.adobe.com/xap/1.0/"},
    {"ModDate", "xmp:ModifyDate", "http://ns.adobe.com/xap/1.0/"},
};

const XmpProperty* propertyOf(QStringView ns, QStringView local) {
    for (const XmpProperty& p : kXmp) {
        if (ns == QLatin1String(p.ns) &&
            local == QLatin1String(p.name).mid(QLatin1String(p.name).indexOf(':') + 1)) {
            return &p;
        }
    }
    return nullptr;
}

// The first text of each of our properties, as an element (its text or its first rdf:li)
// or as an attribute of rdf:Description.
QMap<QString, QString> readXmp(const QByteArray& packet) {
    QMap<QString, QString> values;
    QXmlStreamReader xml(packet);
    const XmpProperty* open = nullptr;
    QString text;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (!open) {
                if ((open = propertyOf(xml.namespaceUri(), xml.name()))) {
                    text.clear();
                }
                for (const QXmlStreamAttribute& a : xml.attributes()) {
                    if (const XmpProperty* p = propertyOf(a.namespaceUri(), a.name())) {
                        values.insert(QLatin1String(p->key), a.value().toString());
                    }
                }
            }
        } else if (xml.isCharacters() && open) {
            text += xml.text();
        } else if (xml.isEndElement() && open) {
            if (xml.name() == QLatin1String("li") && !values.contains(QLatin1String(open->key))) {
                values.insert(QLatin1String(open->key), text.trimmed());
            } else if (propertyOf(xml.namespaceUri(), xml.name()) == open) {
                if (!values.contains(QLatin1String(open->key))) {
                    values.insert(QLatin1String(open->key), text.trimmed());
                }
                open = nullptr;
            }
            text.clear();
        }
    }
    return values;
}

// A PDF date or an XMP date as "YYYY-MM-DDTHH:MM:SS+HH:MM" so the two can be compared.
QString instant(const QString& date) {
    static const QRegularExpression pdf(QStringLiteral(
        R"(^(?:D:)?(\d{4})(\d{2})?(\d{2})?(\d{2})?(\d{2})?(\d{2})?(?:(Z)|([+-])(\d{2})'?(\d{2})?'?)?)"));
    static const QRegularExpression iso(QStringLiteral(
        R"(^(\d{4})(?:-(\d{2}))?(?:-(\d{2}))?(?:T(\d{2}):(\d{2})(?::(\d{2}))?(?:\.\d+)?)?(?:(Z)|([+-])(\d{2}):(\d{2}))?$)"));
    QRegularExpressionMatch m = iso.match(date);
    if (!m.hasMatch()) {
        m = pdf.match(date);
    }
    if (!m.hasMatch()) {
        return date;
    }
    const auto part = [&](int n, const char* otherwise) {
        return m.captured(n).isEmpty() ? QLatin1String(otherwise) : m.captured(n);
    };
    QString zone = QStringLiteral("Z");
    if (!m.captured(8).isEmpty()) {
        zone = m.captured(8) + m.captured(9) + QLatin1Char(':') + part(10, "00");
        if (zone == QLatin1String("+00:00") || zone == QLatin1String("-00:00")) {
            zone = QStringLiteral("Z");
        }
    } else if (m.captured(7).isEmpty()) {
        zone.clear();
    }
    return QStringLiteral("%1-%2-%3T%4:%5:%6")
               .arg(m.captured(1), part(2, "01"), part(3, "01"), part(4, "00"), part(5, "00"),
                    part(6, "00")) +
           zone;
}

}  // namespace

const QList<QString>& PdfFields::keys() {
    static const QList<QString> all = {QStringLiteral("Title"),        QStringLiteral("Subject"),
                                       QStringLiteral("Author"),       QStringLiteral("Keywords"),
                                       QStringLiteral("Creator"),      QStringLiteral("Producer"),
                                       QStringLiteral("CreationDate"), QStringLiteral("ModDate")};
    return all;
}

QString PdfFields::xmpName(const QString& key) {
    for (const XmpProperty& p : kXmp) {
        if (key == QLatin1String(p.key)) {
            return QLatin1String(p.name);
        }
    }
    return {};
}

PdfFields PdfFields::read(const QString& path, const QString& password, QString* error) {
    PdfFields fields;
    // Only regular files: a pipe or a device would block or never end. By the name's bytes.
    struct stat st {};
    if (::stat(NameToBytes(path).constData(), &st) != 0) {
        *error = QStringLiteral("No such file or directory");
        return fields;
    }
    if (!S_ISREG(st.st_mode)) {
        *error = QStringLiteral("not a regular file");
        return fields;
    }
    try {
        const auto opened = [&](const char* pw) {
            auto pdf = std::make_unique<QPDF>();
            pdf->setSuppressWarnings(true);
            pdf->setAttemptRecovery(false);
            pdf->processFile(NameToBytes(path).constData(), pw);
            return pdf;
        };
        std::unique_ptr<QPDF> opening;
        try {
            opening = opened(password.toUtf8().constData());
        } catch (const QPDFExc& refused) {
            // As the toolkit does: a file that opens without the password given opens so.
            if (refused.getErrorCode() != qpdf_e_password || password.isEmpty()) {
                throw;
            }
            opening = opened(nullptr);
        }
        QPDF& pdf = *opening;
        QPDFObjectHandle info = pdf.getTrailer().getKey("/Info");
        for (const QString& key : keys()) {
            QPDFObjectHandle value =
                info.isDictionary() ? info.getKey("/" + key.toStdString()) : QPDFObjectHandle();
            if (value.isString()) {
                fields.info.insert(key, QString::fromStdString(value.getUTF8Value()));
            }
        }
        QPDFObjectHandle metadata = pdf.getRoot().getKey("/Metadata");
        if (metadata.isStream()) {
            const std::shared_ptr<Buffer> data = metadata.getStreamData(qpdf_dl_generalized);
            fields.xmp = readXmp(QByteArray(reinterpret_cast<const char*>(data->getBuffer()),
                                            static_cast<qsizetype>(data->getSize())));
        }
    } catch (const std::exception& failure) {
        QString why = QString::fromStdString(failure.what());
        // qpdf's message starts with the file name, which the caller shows already.
        const QString prefix = path + QStringLiteral(": ");
        *error = why.startsWith(prefix) ? why.mid(prefix.size()) : why;
        return PdfFields();
    }
    return fields;
}

QMap<QString, QString> PdfFields::xmpDifferences() const {
    QMap<QString, QString> differ;
    for (auto it = xmp.cbegin(); it != xmp.cend(); ++it) {
        const QString stored = info.value(it.key());
        const bool date = it.key().endsWith(QLatin1String("Date"));
        if (date ? instant(stored) != instant(it.value()) : stored != it.value()) {
            differ.insert(it.key(), it.value());
        }
    }
    return differ;
}
