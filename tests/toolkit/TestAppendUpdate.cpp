// Changing the fields of a document by appending a revision: which files take that path, and
// that the result is a sound PDF with the new values and no trace of the old ones.
#include "TestPdf.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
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
               bool fullRewrite = false) {
        QFile info(path("info.txt"));
        if (!info.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            return -1;
        }
        info.write(
            "InfoKey: Title\r\nInfoValue: Fresh title\r\nInfoKey: Author\r\n"
            "InfoValue: Fresh author\r\n\r\n");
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
        const QByteArray inflated = TestPdf::everyStreamInflated(bytes);
        for (const QByteArray& value : old) {
            QVERIFY2(!bytes.contains(value), value.constData());
            QVERIFY2(!inflated.contains(value), value.constData());
            QVERIFY2(!expanded.contains(value), value.constData());
        }
        if (password.isEmpty()) {
            QCOMPARE(TestPdf::pageContents(out), TestPdf::pageContents(in));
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

    // What the append path is not sure of is rewritten whole, as before.
    void unsureFilesRewritten_data() {
        QTest::addColumn<QString>("shape");
        QTest::newRow("encrypted") << "encrypted";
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
        if (shape == "encrypted") {
            TestPdf::Recipe r = recipe();
            r.encryption = TestPdf::Encryption::Aes256;
            r.userPassword = password = "secret";
            QVERIFY(TestPdf::write(in, r));
        } else if (shape == "repair") {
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
