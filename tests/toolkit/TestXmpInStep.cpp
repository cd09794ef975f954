// SPDX-License-Identifier: GPL-3.0-or-later
// Changing a file's fields also changes what XMP-reading viewers show: the toolkit's update keeps
// the XMP packet in step with /Info. The packet is read back with ExifTool.
#include "TestPdf.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <qpdf/QPDF.hh>

namespace {

using Values = QMap<QString, QString>;  // "XMP-dc:Title" and so on; list items joined by "|"

const QByteArray kOldPacket = R"(<?xpacket begin="" id="W5M0MpCehiHzreSzNTczkc9d"?>
<x:xmpmeta xmlns:x="adobe:ns:meta/">
 <rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">
  <rdf:Description rdf:about="" xmlns:dc="http://purl.org/dc/elements/1.1/"
    xmlns:pdf="http://ns.adobe.com/pdf/1.3/" xmlns:xmp="http://ns.adobe.com/xap/1.0/"
    xmlns:foo="http://example.com/foo/" xmlns:pdfaid="http://www.aiim.org/pdfa/ns/id/">
   <dc:title><rdf:Alt><rdf:li xml:lang="x-default">Old Title</rdf:li>
    <rdf:li xml:lang="de">Alter Titel</rdf:li></rdf:Alt></dc:title>
   <dc:description><rdf:Alt><rdf:li xml:lang="x-default">Old Subject</rdf:li></rdf:Alt>
   </dc:description>
   <dc:creator><rdf:Seq><rdf:li>Old Author</rdf:li></rdf:Seq></dc:creator>
   <dc:subject><rdf:Bag><rdf:li>oldkw</rdf:li></rdf:Bag></dc:subject>
   <pdf:Keywords>oldkw</pdf:Keywords>
   <pdf:Producer>Old Producer</pdf:Producer>
   <xmp:CreatorTool>Old Creator</xmp:CreatorTool>
   <xmp:CreateDate>2001-02-03T04:05:06Z</xmp:CreateDate>
   <xmp:ModifyDate>2002-02-03T04:05:06Z</xmp:ModifyDate>
   <foo:Thing>kept</foo:Thing>
  </rdf:Description>
 </rdf:RDF>
</x:xmpmeta>
)" + QByteArray(2000, ' ') + "\n<?xpacket end=\"w\"?>";

const Values kOldValues = {{"XMP-dc:Title", "Old Title"},
                           {"XMP-dc:Description", "Old Subject"},
                           {"XMP-dc:Creator", "Old Author"},
                           {"XMP-dc:Subject", "oldkw"},
                           {"XMP-pdf:Keywords", "oldkw"},
                           {"XMP-pdf:Producer", "Old Producer"},
                           {"XMP-xmp:CreatorTool", "Old Creator"},
                           {"XMP-xmp:CreateDate", "2001-02-03T04:05:06Z"},
                           {"XMP-xmp:ModifyDate", "2002-02-03T04:05:06Z"},
                           {"XMP-foo:Thing", "kept"}};

QString joined(const QJsonValue& v) {
    if (v.isArray()) {
        QStringList items;
        for (const QJsonValue& item : v.toArray()) {
            items << joined(item);
        }
        return items.join('|');
    }
    return v.isDouble() ? QString::number(v.toInteger()) : v.toString();
}

// The packet's properties as ExifTool reads them.
Values xmpValues(const QByteArray& packet) {
    QTemporaryDir dir;
    QFile file(dir.filePath("packet.xmp"));
    if (!file.open(QIODevice::WriteOnly) || file.write(packet) != packet.size()) {
        return {};
    }
    file.close();
    QProcess p;
    p.start("exiftool", {"-j", "-struct", "-G1", "-XMP:all", file.fileName()});
    p.waitForFinished(60000);
    const QJsonObject tags = QJsonDocument::fromJson(p.readAllStandardOutput())[0].toObject();
    Values values;
    for (auto it = tags.begin(); it != tags.end(); ++it) {
        QString value = joined(*it);
        if (it.key().endsWith("Date")) {  // "2024:01:05 10:30:00+01:00" back to ISO 8601
            value.replace(4, 1, '-').replace(7, 1, '-');
            if (value.size() > 10) {
                value[10] = 'T';
            }
        }
        values.insert(it.key(), value);
    }
    return values;
}

}  // namespace

class TestXmpInStep : public QObject {
    Q_OBJECT

    QScopedPointer<QTemporaryDir> dir_;

    QString path(const QString& name) const { return dir_->filePath(name); }

    // Runs our toolkit's update on `recipe`'s file; returns the output path.
    QString update(const TestPdf::Recipe& recipe, const QList<QPair<QString, QString>>& fields,
                   const QStringList& options = {}) {
        const QString in = path("in.pdf"), out = path("out.pdf"), info = path("info.txt");
        if (!TestPdf::write(in, recipe)) {
            return {};
        }
        QByteArray text;
        for (const auto& [key, value] : fields) {
            text += "InfoKey: " + key.toUtf8() + "\r\nInfoValue: " + value.toUtf8() + "\r\n";
        }
        QFile file(info);
        if (!file.open(QIODevice::WriteOnly) || file.write(text + "\r\n") < 0) {
            return {};
        }
        file.close();
        QStringList args = {in};
        if (!recipe.userPassword.isEmpty()) {
            args = QStringList{"A=" + in, "input_pw", "A=" + recipe.userPassword};
        }
        QProcess p;
        p.start(qEnvironmentVariable("QUILLSET_PDFTK"),
                args + QStringList{"update_info", info, "output", out, "dont_ask"} + options);
        const bool ran = p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit;
        return ran && p.exitCode() == 0 && p.readAllStandardError().isEmpty() ? out : QString();
    }

    static TestPdf::Recipe withPacket(const QByteArray& packet) {
        TestPdf::Recipe recipe;
        recipe.info = {{"Title", "Old Title"}, {"Author", "Old Author"}};
        recipe.xmp = packet;
        return recipe;
    }

private slots:
    void initTestCase() {
        QVERIFY2(QFile::exists(qEnvironmentVariable("QUILLSET_PDFTK")), "QUILLSET_PDFTK not set");
    }

    void init() {
        dir_.reset(new QTemporaryDir);
        QVERIFY(dir_->isValid());
    }

    void changeAllFields_data() {
        QTest::addColumn<int>("encryption");
        QTest::addColumn<bool>("objectStreams");
        QTest::newRow("plain") << int(TestPdf::Encryption::None) << false;
        QTest::newRow("object streams") << int(TestPdf::Encryption::None) << true;
        QTest::newRow("AES-256, password") << int(TestPdf::Encryption::Aes256) << false;
    }
    void changeAllFields() {
        if (QStandardPaths::findExecutable("exiftool").isEmpty()) {
            QSKIP("ExifTool (libimage-exiftool-perl) is not installed");
        }
        QFETCH(int, encryption);
        QFETCH(bool, objectStreams);
        TestPdf::Recipe recipe = withPacket(kOldPacket);
        recipe.objectStreams = objectStreams;
        recipe.encryption = TestPdf::Encryption(encryption);
        recipe.userPassword = recipe.encryption == TestPdf::Encryption::None ? "" : "pw";
        const QString out = update(recipe, {{"Title", "Neuer Titel <&>"},
                                            {"Subject", "New subject"},
                                            {"Author", "Doe, Jane"},
                                            {"Keywords", "alpha, beta;gamma ;"},
                                            {"Creator", "New Creator"},
                                            {"Producer", "New Producer"},
                                            {"CreationDate", "D:20240105103000+01'00'"},
                                            {"ModDate", "D:20240229"}});
        QVERIFY(!out.isEmpty());

        const QByteArray packet = TestPdf::metadata(out, recipe.userPassword);
        const Values xmp = xmpValues(packet);
        const auto info = TestPdf::readInfo(out, recipe.userPassword);
        QCOMPARE(xmp.value("XMP-dc:Title"), info.value("Title"));
        QCOMPARE(xmp.value("XMP-dc:Description"), info.value("Subject"));
        QCOMPARE(xmp.value("XMP-dc:Creator"), info.value("Author"));
        QCOMPARE(xmp.value("XMP-pdf:Keywords"), info.value("Keywords"));
        QCOMPARE(xmp.value("XMP-dc:Subject"), QStringLiteral("alpha|beta|gamma"));
        QCOMPARE(xmp.value("XMP-xmp:CreatorTool"), info.value("Creator"));
        QCOMPARE(xmp.value("XMP-pdf:Producer"), info.value("Producer"));
        QCOMPARE(xmp.value("XMP-xmp:CreateDate"), QStringLiteral("2024-01-05T10:30:00+01:00"));
        QCOMPARE(xmp.value("XMP-xmp:ModifyDate"), QStringLiteral("2024-02-29"));
        QCOMPARE(xmp.value("XMP-foo:Thing"), QStringLiteral("kept"));
        // The padding is kept: the packet is as long as before and still writable in place.
        QCOMPARE(packet.size(), kOldPacket.size());
        QVERIFY(packet.endsWith("<?xpacket end=\"w\"?>"));

        if (recipe.encryption == TestPdf::Encryption::None) {
            const QByteArray bytes = TestPdf::readBytes(out);
            QVERIFY(bytes.contains("Neuer Titel &lt;&amp;&gt;"));  // stored uncompressed
            for (const char* old : {"Old Title", "Alter Titel", "Old Author", "Old Subject",
                                    "oldkw", "Old Producer", "Old Creator", "2001-02-03"}) {
                QVERIFY2(!bytes.contains(old), old);
            }
        }
    }

    // Untouched fields stay; an empty value, or a date XMP cannot hold, leaves no old value
    // behind in XMP while /Info keeps what was typed.
    void changeSomeFields() {
        if (QStandardPaths::findExecutable("exiftool").isEmpty()) {
            QSKIP("ExifTool (libimage-exiftool-perl) is not installed");
        }
        const QString out = update(withPacket(kOldPacket),
                                   {{"Title", ""}, {"Keywords", ""}, {"ModDate", "last Tuesday"}});
        QVERIFY(!out.isEmpty());
        const Values xmp = xmpValues(TestPdf::metadata(out));
        const QStringList gone = {"XMP-dc:Title", "XMP-pdf:Keywords", "XMP-dc:Subject",
                                  "XMP-xmp:ModifyDate"};
        for (auto it = kOldValues.begin(); it != kOldValues.end(); ++it) {
            QCOMPARE(xmp.value(it.key(), "absent"),
                     gone.contains(it.key()) ? "absent" : it.value());
        }
        const auto info = TestPdf::readInfo(out);
        QCOMPARE(info.value("Title"), QString(""));
        QCOMPARE(info.value("ModDate"), QStringLiteral("last Tuesday"));
        QCOMPARE(info.value("Author"), QStringLiteral("Old Author"));
    }

    // A date alone changes the XMP too, a zone west of UTC kept west; the other date stays.
    void dateAlone() {
        if (QStandardPaths::findExecutable("exiftool").isEmpty()) {
            QSKIP("ExifTool (libimage-exiftool-perl) is not installed");
        }
        const QString out =
            update(withPacket(kOldPacket), {{"ModDate", "D:20240102030405-05'00'"}});
        QVERIFY(!out.isEmpty());
        const Values xmp = xmpValues(TestPdf::metadata(out));
        QCOMPARE(xmp.value("XMP-xmp:ModifyDate"), QStringLiteral("2024-01-02T03:04:05-05:00"));
        QCOMPARE(xmp.value("XMP-xmp:CreateDate"), kOldValues.value("XMP-xmp:CreateDate"));
        QVERIFY(!TestPdf::readBytes(out).contains("2002-02-03"));
    }

    void unreadablePacketLeftByteForByte_data() {
        QTest::addColumn<QByteArray>("packet");
        QTest::newRow("cut short") << kOldPacket.left(400);
        QTest::newRow("DOCTYPE") << "<!DOCTYPE x [<!ENTITY e \"Old\">]>" +
                                        kOldPacket.mid(kOldPacket.indexOf("<x:xmpmeta"));
        QTest::newRow("not RDF") << QByteArray("<doc><title>Old Title</title></doc>");
    }
    void unreadablePacketLeftByteForByte() {
        QFETCH(QByteArray, packet);
        const QString out = update(withPacket(packet), {{"Title", "New"}});
        QVERIFY(!out.isEmpty());
        QCOMPARE(TestPdf::metadata(out), packet);
        QCOMPARE(TestPdf::readInfo(out).value("Title"), QStringLiteral("New"));
    }

    // PDF/A after any change: parts 1-3 /Info as XMP; 4 the values in XMP, other entries as
    // custom properties, /Info at most /ModDate beside a /PieceInfo (rows: /Info and XMP for 1-3,
    // XMP for 4).
    void pdfaStaysConsistent() {
        struct Case {
            int part;
            bool drop, piece, aes;
        };
        for (const Case& c : {Case{1, false, false, false},
                              {1, true, false, false},
                              {2, false, false, false},
                              {2, true, false, false},
                              {4, false, false, false},
                              {4, true, true, false},
                              {4, false, true, false},
                              {4, false, false, true},
                              {4, false, true, true}}) {
            TestPdf::Recipe recipe = withPacket(
                QByteArray(kOldPacket)
                    .replace("<pdf:Producer>Old Producer</pdf:Producer>",
                             "<pdfaid:part>" + QByteArray::number(c.part) + "</pdfaid:part>")
                    .replace("<foo:Thing>",
                             "<pdfx:Dept xmlns:pdfx=\"http://ns.adobe.com/pdfx/1.3/\">"
                             "XMP</pdfx:Dept><foo:Thing>"));
            recipe.info.insert(
                {{"Subject", "Info"}, {"Producer", "Info"}, {"Company", "ACME"}, {"Dept", "Info"}});
            if (c.piece) {
                recipe.shape = [](QPDF& pdf) {
                    pdf.getRoot().replaceKey(
                        "/PieceInfo",
                        QPDFObjectHandle::parse("<< /A << /LastModified (D:2020) >> >>"));
                };
            }
            recipe.encryption = c.aes ? TestPdf::Encryption::Aes256 : TestPdf::Encryption::None;
            recipe.userPassword = c.aes ? "pw" : "";
            const QString out =
                update(recipe, {{"Title", "New"}, {"Author", ""}, {"ModDate", "D:20240229103000Z"}},
                       c.drop ? QStringList{"drop_xmp", "drop_other_metadata"} : QStringList());
            QVERIFY(QProcess::execute("qpdf", {"--password=pw", "--check", out}) == 0);
            const auto info = TestPdf::readInfo(out, recipe.userPassword);
            const Values xmp = xmpValues(TestPdf::metadata(out, recipe.userPassword));
            QString got = QString("%1 %2%3%4 ").arg(c.drop).arg(c.piece).arg(c.aes).arg(c.part);
            QString want = got.left(4) + xmp.value("XMP-pdfaid:Part") + " ";
            QPDF pdf;  // PDF/A-4: no /Info rather than an empty one
            pdf.processFile(out.toUtf8().constData(), recipe.userPassword.toUtf8().constData());
            got += pdf.getTrailer().hasKey("/Info") ? "Info " : "";
            want += c.part < 4 || (c.piece && !c.drop) ? "Info " : "";
            for (const QStringList& row :
                 {QStringList{"Title", "XMP-dc:Title", "New", "New", "New"},
                  {"Author", "XMP-dc:Creator", "-", "-", "-"},
                  {"Subject", "XMP-dc:Description", "Info", "Info", "Old Subject"},
                  {"Producer", "XMP-pdf:Producer", "Info", "Info", "Info"},
                  {"ModDate", "XMP-xmp:ModifyDate", "D:20240229103000Z", "2024-02-29T10:30:00Z",
                   "2024-02-29T10:30:00Z"},
                  {"Company", "XMP-pdfx:Company", "ACME", "-", "ACME"},
                  {"Dept", "XMP-pdfx:Dept", "Info", "XMP", "XMP"}}) {
                const bool kept = c.part < 4 || (row[0] == "ModDate" && c.piece && !c.drop);
                const bool gone = c.drop && row[1].startsWith("XMP-pdfx");
                got += info.value(row[0], "-") + "/" + xmp.value(row[1], "-") + " ";
                want += (kept && !gone ? row[2] : "-") + "/" +
                        (gone ? "-" : row[c.part < 4 ? 3 : 4]) + " ";
            }
            QCOMPARE(got, want);
        }
    }

    void noXmpAddedWhenNone() {
        const QString out = update(withPacket({}), {{"Title", "New"}, {"Author", "A"}});
        QVERIFY(!out.isEmpty());
        QVERIFY(TestPdf::metadata(out).isNull());
        QVERIFY(!TestPdf::readBytes(out).contains("xpacket"));
    }
};

QTEST_GUILESS_MAIN(TestXmpInStep)
#include "TestXmpInStep.moc"
