// Changing the fields of a document by appending a revision: which files take that path, and
// that the result is a sound PDF with the new values and no trace of the old ones.
#include "TestPdf.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <qpdf/Pl_Flate.hh>
#include <qpdf/Pl_String.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

namespace {

QString ourToolkit() {
    return qEnvironmentVariable("QUILLSET_PDFTK");
}

QByteArray runQpdf(const QStringList& args, int* status = nullptr) {
    QProcess qpdf;
    qpdf.start("qpdf", args);
    qpdf.waitForFinished(60000);
    if (status) {
        *status = qpdf.exitStatus() == QProcess::NormalExit ? qpdf.exitCode() : -1;
    }
    return qpdf.readAllStandardOutput();
}

// Every page's content, decoded, in page order.
QList<QByteArray> pageContents(const QString& path) {
    QPDF pdf;
    pdf.processFile(path.toLocal8Bit().constData());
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

// Every Flate stream in the bytes inflated, those of earlier revisions too, which a reader of
// the newest revision never sees.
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

QByteArray xmpPacket(const QByteArray& title, const QByteArray& author, int padding) {
    return R"(<?xpacket begin="" id="W5M0MpCehiHzreSzNTczkc9d"?>
<x:xmpmeta xmlns:x="adobe:ns:meta/"><rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">
<rdf:Description rdf:about="" xmlns:dc="http://purl.org/dc/elements/1.1/">
<dc:title><rdf:Alt><rdf:li xml:lang="x-default">)" +
           title + R"(</rdf:li></rdf:Alt></dc:title>
<dc:creator><rdf:Seq><rdf:li>)" +
           author + R"(</rdf:li></rdf:Seq></dc:creator>
</rdf:Description></rdf:RDF></x:xmpmeta>
)" + QByteArray(padding, ' ') +
           "\n<?xpacket end=\"w\"?>";
}

// The append path leaves the input's bytes where they were, some of them turned to spaces.
bool appendedTo(const QByteArray& in, const QByteArray& out) {
    if (out.size() <= in.size()) {
        return false;
    }
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (out[i] != in[i] && out[i] != ' ') {
            return false;
        }
    }
    return true;
}

}  // namespace

class TestAppendUpdate : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    QString path(const QString& name) const { return dir_.filePath(name); }

    int update(const QString& in, const QString& out, const QString& password = {},
               bool fullRewrite = false, const QByteArray& value = "Fresh",
               const QByteArray& more = {}) {
        QFile info(path("info.txt"));
        if (!info.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            return -1;
        }
        info.write("InfoKey: Title\r\nInfoValue: " + value + " title\r\nInfoKey: Author\r\n" +
                   "InfoValue: " + value + " author\r\n" + more + "\r\n");
        info.close();
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QUILLSET_PDFTK_FULL_REWRITE", fullRewrite ? "1" : "0");
        process.setProcessEnvironment(env);
        QStringList args = {"A=" + in};
        if (!password.isEmpty()) {
            args << "input_pw"
                 << "A=" + password;
        }
        process.start(ourToolkit(),
                      args << "update_info" << path("info.txt") << "output" << out << "dont_ask");
        process.waitForFinished(60000);
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    // Sound, with the new values, and the old ones gone from the bytes and from every
    // decompressed stream.
    void expectChanged(const QString& in, const QString& out, const QList<QByteArray>& old,
                       const QString& password = {}) {
        const QStringList pw =
            password.isEmpty() ? QStringList() : QStringList("--password=" + password);
        int status = -1;
        runQpdf(pw + QStringList{"--check", out}, &status);
        QCOMPARE(status, 0);
        const auto info = TestPdf::readInfo(out, password);
        QCOMPARE(info.value("Title"), QStringLiteral("Fresh title"));
        QCOMPARE(info.value("Author"), QStringLiteral("Fresh author"));
        QCOMPARE(info.value("Subject"), QStringLiteral("Kept subject"));
        const QByteArray bytes = TestPdf::readBytes(out);
        const QString qdf = path("out.qdf");
        runQpdf(pw + QStringList{"--qdf", "--object-streams=disable", "--stream-data=uncompress",
                                 "--decrypt", out, qdf});
        const QByteArray expanded = TestPdf::readBytes(qdf);
        QVERIFY(expanded.contains("Kept subject"));
        const QByteArray inflated = everyStreamInflated(bytes);
        for (const QByteArray& value : old) {
            QVERIFY2(!bytes.contains(value), value.constData());
            QVERIFY2(!inflated.contains(value), value.constData());
            QVERIFY2(!expanded.contains(value), value.constData());
        }
        if (password.isEmpty()) {
            QCOMPARE(pageContents(out), pageContents(in));
        }
    }

    static TestPdf::Recipe recipe() {
        TestPdf::Recipe r;
        r.pages = 4;
        r.info = {
            {"Title", "Ancient title"}, {"Author", "Ancient author"}, {"Subject", "Kept subject"}};
        return r;
    }

private slots:
    void kindsOfFileAppended_data() {
        QTest::addColumn<bool>("objectStreams");
        QTest::addColumn<bool>("linearize");
        QTest::addColumn<int>("revisions");
        QTest::newRow("plain") << false << false << 0;
        QTest::newRow("object streams") << true << false << 0;
        QTest::newRow("linearized") << false << true << 0;
        QTest::newRow("linearized, object streams") << true << true << 0;
        QTest::newRow("revisions") << false << false << 2;
        QTest::newRow("object streams, revisions") << true << false << 2;
        // Past a megabyte the input is copied in the kernel rather than through memory.
        QTest::newRow("plain, large") << false << false << -1;
    }
    void kindsOfFileAppended() {
        QFETCH(bool, objectStreams);
        QFETCH(bool, linearize);
        QFETCH(int, revisions);
        TestPdf::Recipe r = recipe();
        if (revisions < 0) {
            r.pages = 6000;
            r.compressStreams = false;
        }
        r.objectStreams = objectStreams;
        r.linearize = linearize;
        const QString in = path("in.pdf");
        QVERIFY(TestPdf::write(in, r));
        QVERIFY(revisions >= 0 || QFileInfo(in).size() > (1 << 20));
        QList<QByteArray> old = {"Ancient"};
        for (int i = 0; i < revisions; ++i) {
            const QByteArray name = "Revision" + QByteArray::number(i);
            TestPdf::appendInfoRevision(in, "<< /Title (" + name + " title) /Author <" +
                                                (name + " author").toHex() +
                                                "> /Subject (Kept subject) >>");
            old << name;
        }
        QCOMPARE(update(in, path("out.pdf")), 0);
        QVERIFY(appendedTo(TestPdf::readBytes(in), TestPdf::readBytes(path("out.pdf"))));
        expectChanged(in, path("out.pdf"), old);

        // The switch turns the path off; the full rewrite reads back the same.
        QCOMPARE(update(in, path("full.pdf"), {}, true), 0);
        QVERIFY(!appendedTo(TestPdf::readBytes(in), TestPdf::readBytes(path("full.pdf"))));
        QCOMPARE(TestPdf::readInfo(path("full.pdf")), TestPdf::readInfo(path("out.pdf")));
    }

    // An editor may give the number of an old /Info to a new object: that one is live and kept.
    void numberOfAnOldInfoUsedAgain() {
        const QString in = path("in.pdf");
        QVERIFY(TestPdf::writeRaw(
            in,
            {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
             "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>",
             "<< /Title (Ancient title) /Subject (Kept subject) >>"},
            "/Root 1 0 R /Info 4 0 R"));
        QByteArray bytes = TestPdf::readBytes(in);
        const QByteArray prev = bytes.mid(bytes.lastIndexOf("startxref") + 10).trimmed();
        const QByteArray bodies[] = {
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [4 0 R] >>",
            "<< /Type /Annot /Subtype /Text /Rect [0 0 9 9] /Contents (Live note) >>",
            "<< /Title (Middle title) /Subject (Kept subject) >>"};
        QByteArray xref = "xref\n3 3\n";
        for (int i = 0; i < 3; ++i) {
            xref += QByteArray::number(bytes.size()).rightJustified(10, '0') + " 00000 n \n";
            bytes += QByteArray::number(3 + i) + " 0 obj\n" + bodies[i] + "\nendobj\n";
        }
        const QByteArray at = QByteArray::number(bytes.size());
        bytes += xref + "trailer\n<< /Size 6 /Root 1 0 R /Info 5 0 R /Prev " +
                 prev.left(prev.indexOf('\n')) + " >>\nstartxref\n" + at + "\n%%EOF\n";
        QFile file(in);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();

        QCOMPARE(update(in, path("out.pdf")), 0);
        QVERIFY(appendedTo(TestPdf::readBytes(in), TestPdf::readBytes(path("out.pdf"))));
        expectChanged(in, path("out.pdf"), {"Ancient", "Middle"});
        QVERIFY(TestPdf::readBytes(path("out.pdf")).contains("(Live note)"));
    }

    // The XMP packet changes with the fields on the append path too: appended uncompressed, or
    // rewritten in place when its padding keeps it the same length; earlier revisions of it are
    // blanked, and a packet that is not XMP stays byte for byte.
    void xmpKeptInStep_data() {
        QTest::addColumn<QString>("shape");
        QTest::addColumn<bool>("inPlace");
        QTest::newRow("padded") << "padded" << true;
        QTest::newRow("padded, object streams") << "object streams" << true;
        QTest::newRow("no padding left") << "no padding" << false;
        QTest::newRow("compressed, over an earlier revision") << "compressed" << false;
        QTest::newRow("not XMP") << "not XMP" << true;
    }
    void xmpKeptInStep() {
        QFETCH(QString, shape);
        QFETCH(bool, inPlace);
        TestPdf::Recipe r = recipe();
        r.xmp = shape == "not XMP" ? QByteArray("<doc><title>Odd packet</title></doc>")
                                   : xmpPacket("Ancient title", "Ancient author",
                                               shape == "no padding" ? 0 : 1000);
        r.objectStreams = shape == "object streams";
        const QString in = path("in.pdf");
        QVERIFY(TestPdf::write(in, r));
        if (shape == "compressed") {
            // libqpdf never compresses a packet: a later revision does here.
            QPDF pdf;
            pdf.processFile(in.toLocal8Bit().constData());
            const QByteArray number =
                QByteArray::number(pdf.getRoot().getKey("/Metadata").getObjectID());
            std::string packed;
            Pl_String sink("test", nullptr, packed);
            Pl_Flate deflate("test", &sink, Pl_Flate::a_deflate);
            const QByteArray packet = xmpPacket("Middle title", "Middle author", 1000);
            deflate.write(reinterpret_cast<const unsigned char*>(packet.constData()),
                          size_t(packet.size()));
            deflate.finish();
            QByteArray bytes = TestPdf::readBytes(in);
            const QByteArray prev = bytes.mid(bytes.lastIndexOf("startxref") + 10).trimmed();
            QPDFObjectHandle trailer = pdf.getTrailer();
            trailer.replaceKey(
                "/Prev", QPDFObjectHandle::parse(prev.left(prev.indexOf('\n')).toStdString()));
            const QByteArray at = QByteArray::number(bytes.size()).rightJustified(10, '0');
            bytes += number + " 0 obj\n<< /Type /Metadata /Subtype /XML /Filter /FlateDecode " +
                     "/Length " + QByteArray::number(qsizetype(packed.size())) + " >>\nstream\n" +
                     QByteArray::fromStdString(packed) + "\nendstream\nendobj\n";
            const QByteArray xref = QByteArray::number(bytes.size());
            bytes += "xref\n" + number + " 1\n" + at + " 00000 n \ntrailer\n" +
                     QByteArray::fromStdString(trailer.unparse()) + "\nstartxref\n" + xref +
                     "\n%%EOF\n";
            QFile file(in);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(bytes);
        }
        QCOMPARE(update(in, path("out.pdf")), 0);
        expectChanged(in, path("out.pdf"), {"Ancient", "Middle"});
        const QByteArray packet = TestPdf::metadata(path("out.pdf"));
        const QByteArray before = TestPdf::readBytes(in);
        QByteArray after = TestPdf::readBytes(path("out.pdf"));
        const qsizetype at = before.indexOf(r.xmp.left(14));
        QCOMPARE(after.mid(at, packet.size()) == packet, inPlace);
        if (inPlace) {
            after.replace(at, packet.size(), before.mid(at, packet.size()));
        }
        QVERIFY(appendedTo(before, after));

        // The same packet as the full rewrite writes, which TestXmpInStep reads on both paths.
        QCOMPARE(update(in, path("full.pdf"), {}, true), 0);
        QCOMPARE(packet, TestPdf::metadata(path("full.pdf")));
        QVERIFY(shape == "not XMP"
                    ? packet == r.xmp
                    : packet.contains("Fresh title") && packet.contains("Fresh author"));
    }

    // Encrypted files take the append path too, keeping their encryption: the new values are
    // encrypted as a reader decrypts them, the old ones are gone even for the password's holder,
    // in every revision the file keeps.
    void encryptedFilesAppended_data() {
        QTest::addColumn<QStringList>("encryption");
        QTest::addColumn<bool>("objectStreams");
        QTest::addColumn<QString>("user");
        const QStringList aes256 = {"256", "--"};
        QTest::newRow("RC4-40") << QStringList{"40", "--"} << false << "user";
        QTest::newRow("RC4-40, object streams") << QStringList{"40", "--"} << true << "user";
        QTest::newRow("RC4-128, no user password")
            << QStringList{"128", "--use-aes=n", "--"} << false << "";
        QTest::newRow("RC4-128, object streams")
            << QStringList{"128", "--use-aes=n", "--"} << true << "user";
        QTest::newRow("AES-128, object streams")
            << QStringList{"128", "--use-aes=y", "--"} << true << "user";
        QTest::newRow("AES-128, metadata in clear")
            << QStringList{"128", "--use-aes=y", "--cleartext-metadata", "--"} << false << "user";
        QTest::newRow("AES-256 R5") << QStringList{"256", "--force-R5", "--"} << false << "user";
        QTest::newRow("AES-256 R6") << aes256 << false << "user";
        QTest::newRow("AES-256 R6, object streams") << aes256 << true << "user";
    }
    void encryptedFilesAppended() {
        QFETCH(QStringList, encryption);
        QFETCH(bool, objectStreams);
        QFETCH(QString, user);
        TestPdf::Recipe r = recipe();
        r.xmp = xmpPacket("Ancient title", "Ancient author", 200);
        QVERIFY(TestPdf::write(path("plain.pdf"), r));
        const QString in = path("in.pdf");
        int status = -1;
        runQpdf(
            QStringList{"--allow-weak-crypto",
                        objectStreams ? "--object-streams=generate" : "--object-streams=disable",
                        "--encrypt", user, "owner"} +
                encryption + QStringList{path("plain.pdf"), in},
            &status);
        QCOMPARE(status, 0);

        // An earlier revision of our own, over which the owner's password makes the next.
        const QString middle = path("middle.pdf");
        const QString out = path("out.pdf");
        QCOMPARE(update(in, middle, user, false, "Middle"), 0);
        // UTF-16 of 16 bytes ending in 0x01: misread unless padded by a whole block.
        QCOMPARE(update(middle, out, "owner", false, "Fresh",
                        "InfoKey: Keywords\r\nInfoValue: Naïve ā\r\n"),
                 0);
        QVERIFY(appendedTo(TestPdf::readBytes(in), TestPdf::readBytes(middle)));
        QVERIFY(appendedTo(TestPdf::readBytes(middle), TestPdf::readBytes(out)));
        const QList<QByteArray> old = {"Ancient", "Middle"};
        expectChanged(in, out, old, user);
        QCOMPARE(TestPdf::readInfo(out, "owner"), TestPdf::readInfo(out, user));
        QCOMPARE(TestPdf::readInfo(out, user).value("Keywords"), QStringLiteral("Naïve ā"));
        const QByteArray packet = TestPdf::metadata(out, user);
        QVERIFY(packet.contains("Fresh title") && !packet.contains("Ancient"));
        QCOMPARE(TestPdf::readBytes(out).contains("Fresh title"),
                 encryption.contains("--cleartext-metadata"));
        // What the last revision appended, but the catalog, takes numbers no object had before:
        // an RC4 key never encrypts two texts.
        QPDF before;
        QPDF after;
        before.processFile(middle.toLocal8Bit().constData(), "owner");
        after.processFile(out.toLocal8Bit().constData(), "owner");
        const auto earlier = before.getXRefTable();
        for (const auto& [og, entry] : after.getXRefTable()) {
            if (entry.getType() == 1 && entry.getOffset() >= QFileInfo(middle).size() &&
                og != after.getRoot().getObjGen()) {
                QVERIFY(!earlier.count(og) || earlier.at(og).getType() == 0);
            }
            // An object in an object stream is found at its index there, as most readers look.
            if (entry.getType() == 2) {
                auto data = after.getObjectByID(entry.getObjStreamNumber(), 0).getStreamData();
                const QList<QByteArray> header =
                    QByteArray(reinterpret_cast<const char*>(data->getBuffer()),
                               qsizetype(data->getSize()))
                        .simplified()
                        .split(' ');
                QCOMPARE(header.value(2 * entry.getObjStreamIndex()).toInt(), og.getObj());
            }
        }
        // AES: each new string has an IV of its own.
        if (encryption.contains("--use-aes=y") || encryption.first() == "256") {
            const QByteArray added = TestPdf::readBytes(out).mid(QFileInfo(middle).size());
            const QByteArray head =
                "\n" + QByteArray::number(after.getTrailer().getKey("/Info").getObjectID()) +
                " 0 obj";
            const qsizetype at = added.indexOf(head) + head.size();
            QPDFObjectHandle info = QPDFObjectHandle::parse(
                added.mid(at, added.indexOf("endobj", at) - at).toStdString());
            QSet<std::string> ivs;
            for (auto& [key, value] : info.getDictAsMap()) {
                ivs.insert(value.getStringValue().substr(0, 16));
            }
            QCOMPARE(ivs.size(), qsizetype(info.getKeys().size()));
        }
        const QStringList show = {"--password=owner", "--show-encryption"};
        QCOMPARE(runQpdf(show + QStringList(out)), runQpdf(show + QStringList(in)));

        // Each earlier revision, opened as it was, shows no old value either.
        const QByteArray bytes = TestPdf::readBytes(out);
        for (qsizetype at = bytes.indexOf("%%EOF"); at >= 0; at = bytes.indexOf("%%EOF", at + 1)) {
            TestPdf::writeBytes(path("cut.pdf"), bytes.left(at + 5));
            runQpdf({"--password=owner", "--decrypt", "--qdf", "--object-streams=disable",
                     path("cut.pdf"), path("cut.qdf")});
            const QByteArray expanded = TestPdf::readBytes(path("cut.qdf"));
            QVERIFY(expanded.contains("/Root"));
            for (const QByteArray& value : old) {
                QVERIFY2(!expanded.contains(value), value.constData());
            }
        }
    }

    // What the append path is not sure of is rewritten whole, as before.
    void unsureFilesRewritten_data() {
        QTest::addColumn<QString>("shape");
        QTest::newRow("needs repair") << "repair";
        QTest::newRow("XMP that cannot be decoded") << "xmp";
        QTest::newRow("direct /Info") << "direct";
        QTest::newRow("/Info value in an object of its own") << "indirect value";
        // Only the read-back of the appended file shows that libqpdf had to mend something.
        QTest::newRow("catalog mended on reading") << "mended";
    }
    void unsureFilesRewritten() {
        QFETCH(QString, shape);
        const QString in = path("in.pdf");
        QString password;
        const QList<QByteArray> page = {"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>"};
        const QByteArray info = "/Title (Ancient title) /Subject (Kept subject)";
        if (shape == "repair") {
            QVERIFY(TestPdf::write(in, recipe()));
            TestPdf::breakStartxref(in);
        } else if (shape == "xmp") {
            QVERIFY(TestPdf::writeRaw(
                in,
                {"<< /Type /Catalog /Pages 2 0 R /Metadata 4 0 R >>",
                 "<< /Type /Pages /Kids [3 0 R] /Count 1 >>", page[0],
                 "<< /Type /Metadata /Subtype /XML /Filter /JPXDecode /Length 5 >>\nstream\n"
                 "<x/>\n\nendstream",
                 "<< " + info + " >>"},
                "/Root 1 0 R /Info 5 0 R"));
        } else if (shape == "mended") {
            QVERIFY(TestPdf::writeRaw(
                in,
                {"<< /Type /Catalog /Pages 2 0 R /Odd >>",
                 "<< /Type /Pages /Kids [3 0 R] /Count 1 >>", page[0], "<< " + info + " >>"},
                "/Root 1 0 R /Info 4 0 R"));
        } else if (shape == "direct") {
            QVERIFY(TestPdf::writeRaw(in,
                                      {"<< /Type /Catalog /Pages 2 0 R >>",
                                       "<< /Type /Pages /Kids [3 0 R] /Count 1 >>", page[0]},
                                      "/Root 1 0 R /Info << " + info + " >>"));
        } else {
            QVERIFY(TestPdf::writeRaw(
                in,
                {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                 page[0], "<< /Title 5 0 R /Subject (Kept subject) >>", "(Ancient title)"},
                "/Root 1 0 R /Info 4 0 R"));
        }
        QCOMPARE(update(in, path("out.pdf"), password), 0);
        QVERIFY(!appendedTo(TestPdf::readBytes(in), TestPdf::readBytes(path("out.pdf"))));
        expectChanged(in, path("out.pdf"), {"Ancient"}, password);
    }
};

QTEST_GUILESS_MAIN(TestAppendUpdate)
#include "TestAppendUpdate.moc"
