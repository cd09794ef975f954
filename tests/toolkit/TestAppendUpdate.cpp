// SPDX-License-Identifier: GPL-3.0-or-later
// Changing the fields of a document by appending a revision: which files take that path, and
// that the result is a sound PDF with the new values and no trace of the old ones.
#include "AppendCheck.h"
#include "BlankPlan.h"
#include "ObjectCipher.h"
#include "PdfInput.h"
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
#include <qpdf/QPDFWriter.hh>

#include <sys/resource.h>

namespace {

constexpr rlim_t kAddressSpace = rlim_t(512) << 20;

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

// A PDF written revision by revision exactly as told: shapes no library writes.
struct RawPdf {
    QByteArray bytes = "%PDF-1.7\n";
    QMap<int, QByteArray> entries;  // this revision's: object -> "type field1 field2"
    int size = 1;
    qsizetype last = -1;
    qsizetype object(int n, const QByteArray& body) {
        entries[n] = "1 " + QByteArray::number(bytes.size()) + " 0";
        size = qMax(size, n + 1);
        bytes += QByteArray::number(n) + " 0 obj\n" + body + "\nendobj\n";
        return bytes.size();
    }
    // Ends a revision with a table, or with a cross-reference stream when `self` is given;
    // /Prev to `prev` (the last revision by default, none when -1).
    qsizetype revision(const QByteArray& trailer, qsizetype prev = -2, int self = 0) {
        const qsizetype at = bytes.size();
        prev = prev == -2 ? last : prev;
        QByteArray tail = " " + trailer + (prev >= 0 ? " /Prev " + QByteArray::number(prev) : "");
        if (self) {
            entries[self] = "1 " + QByteArray::number(at) + " 0";
            size = qMax(size, self + 1);
        }
        QByteArray rows, index;
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            const QList<QByteArray> f = it.value().split(' ');
            index += " " + QByteArray::number(it.key()) + " 1";
            rows +=
                self ? QByteArray(1, char(f[0].toInt())) +
                           QByteArray::fromHex(
                               QByteArray::number(f[1].toLongLong(), 16).rightJustified(8, '0')) +
                           char(f[2].toInt() >> 8) + char(f[2].toInt())
                     : QByteArray::number(it.key()) + " 1\n" + f[1].rightJustified(10, '0') +
                           " 00000 n \n";
        }
        bytes += self ? QByteArray::number(self) + " 0 obj\n<< /Type /XRef /W [1 4 2] /Index [" +
                            index + "] /Size " + QByteArray::number(size) + " /Length " +
                            QByteArray::number(rows.size()) + tail + " >>\nstream\n" + rows +
                            "\nendstream\nendobj\n"
                      : "xref\n0 1\n0000000000 65535 f \n" + rows + "trailer\n<< /Size " +
                            QByteArray::number(size) + tail + " >>\n";
        bytes += "startxref\n" + QByteArray::number(at) + "\n%%EOF\n";
        entries.clear();
        return last = at;
    }
    void pages(const QByteArray& catalog = {}, const QByteArray& page = {}) {
        object(1, "<< /Type /Catalog /Pages 2 0 R " + catalog + " >>");
        object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
        object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] " + page + " >>");
    }
};

QByteArray deflated(const QByteArray& data) {
    std::string packed;
    Pl_String sink("test", nullptr, packed);
    Pl_Flate deflate("test", &sink, Pl_Flate::a_deflate);
    deflate.write(reinterpret_cast<const unsigned char*>(data.constData()), size_t(data.size()));
    deflate.finish();
    return QByteArray::fromStdString(packed);
}

QByteArray streamBody(const QByteArray& dict, const QByteArray& data) {
    return "<< " + dict + " /Length " + QByteArray::number(data.size()) + " >>\nstream\n" + data +
           "\nendstream";
}

// Everything reachable from the catalog but its XMP, numbering objects by when they are met,
// with stream data as stored: what must read back the same whichever way the file was written.
void reachable(QPDFObjectHandle o, std::map<QPDFObjGen, size_t>& met, std::string& out) {
    if (o.isIndirect()) {
        const auto [it, first] = met.emplace(o.getObjGen(), met.size());
        out += "#" + std::to_string(it->second);
        if (!first) {
            return;
        }
    }
    if (o.isArray()) {
        for (QPDFObjectHandle& item : o.getArrayAsVector()) {
            reachable(item, met, out += " ");
        }
    } else if (o.isDictionary() || o.isStream()) {
        for (auto& [key, value] : (o.isStream() ? o.getDict() : o).getDictAsMap()) {
            reachable(value, met, out += " " + key + " ");
        }
        if (o.isStream()) {
            const auto data = o.getRawStreamData();
            out.append(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
        }
    } else {
        out += o.unparse();
    }
}

std::string reachable(const QString& path) {
    QPDF pdf;
    pdf.processFile(path.toLocal8Bit().constData());
    pdf.getRoot().removeKey("/Metadata");
    std::map<QPDFObjGen, size_t> met;
    std::string out;
    reachable(pdf.getRoot(), met, out);
    return out;
}

}  // namespace

class TestAppendUpdate : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    rlim_t addressSpace_ = kAddressSpace;

    QString path(const QString& name) const { return dir_.filePath(name); }

    int update(const QString& in, const QString& out, const QString& password = {},
               bool fullRewrite = false, QByteArray* error = nullptr,
               const QByteArray& value = "Fresh", const QByteArray& more = {}) {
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
        // The append path's memory follows the bytes: far below what one entry per declared
        // object, or per revision squared, would take.
        process.setChildProcessModifier([space = addressSpace_] {
            const rlimit limit{space, space};
            ::setrlimit(RLIMIT_AS, &limit);
        });
        QStringList args = {"A=" + in};
        if (!password.isEmpty()) {
            args << "input_pw"
                 << "A=" + password;
        }
        process.start(ourToolkit(),
                      args << "update_info" << path("info.txt") << "output" << out << "dont_ask");
        process.waitForFinished(60000);
        if (error) {
            *error = process.readAllStandardError();
        }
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

    // Crafted files, each a way the append path once lost live content or kept an old value:
    // every live object reads back the same, the old values are gone from the bytes, from every
    // stream inflated and from each earlier revision opened on its own.
    void craftedFiles_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("appended");  // the append path stays open to it
        QTest::addColumn<QList<QByteArray>>("old");
        const QByteArray info = "<< /Title (Ancient title) /Subject (Kept subject) >>";
        const QByteArray xmp = "/Type /Metadata /Subtype /XML";
        const QByteArray ancient = xmpPacket("Ancient title", "Ancient author", 10);
        const QByteArray middle = xmpPacket("Middle title", "Middle author", 10);
        RawPdf f;

        // A dead packet whose /Length runs to the end of the live page content after it.
        const QByteArray text = "BT /F1 9 Tf (Live text) Tj ET";
        const QByteArray six = "6 0 obj\n" + streamBody("", text).chopped(10);
        f.pages("/Metadata 5 0 R", "/Contents 6 0 R");
        f.object(5, "<< " + xmp + " /Length " +
                        QByteArray::number(ancient.size() + 18 + six.size()) + " >>\nstream\n" +
                        ancient + "\nendstream");
        f.object(6, streamBody("", text));
        f.object(4, info);
        f.revision("/Root 1 0 R /Info 4 0 R");
        f.object(5, streamBody(xmp, middle));
        f.revision("/Root 1 0 R /Info 4 0 R");
        QTest::newRow("dead range over a live stream")
            << f.bytes << true << QList<QByteArray>{"Ancient", "Middle"};

        // /Prev into a PDF kept whole as an attachment: its bytes are content.
        f = {};
        f.pages("/Extra 5 0 R");
        const QByteArray inner =
            "4 0 obj\n" + info + "\nendobj\nxref\n0 1\n0000000000 65535 f \n4 1\n";
        const QByteArray end = " 00000 n \ntrailer\n<< /Size 5 /Info 4 0 R >>\n";
        const qsizetype at =
            f.bytes.size() + 15 +
            streamBody("/Type /EmbeddedFile", inner + "0123456789" + end).indexOf("stream\n");
        f.object(5, streamBody("/Type /EmbeddedFile",
                               inner + QByteArray::number(at).rightJustified(10, '0') + end));
        f.object(4, "<< /Title (Current title) /Subject (Kept subject) >>");
        f.revision("/Root 1 0 R /Info 4 0 R", at + inner.size() - 34);
        QTest::newRow("/Prev into an attachment")
            << f.bytes << false << QList<QByteArray>{"Current"};

        // An earlier /Info still live as an annotation; its number taken by one, too.
        f = {};
        f.pages({}, "/Annots [4 0 R 5 0 R]");
        f.object(4,
                 "<< /Type /Annot /Subtype /Link /Rect [0 0 9 9] /Title (Live note) "
                 "/A << /S /URI /URI (http://example.com/) >> >>");
        f.object(5, info);
        f.revision("/Root 1 0 R /Info 4 0 R");
        f.object(6, "<< /Title (Middle title) /Subject (Kept subject) >>");
        f.revision("/Root 1 0 R /Info 5 0 R");
        f.object(5, "<< /Type /Annot /Subtype /Text /Rect [0 0 9 9] /Contents (Live text) >>");
        f.revision("/Root 1 0 R /Info 6 0 R");
        QTest::newRow("old /Info live as an annotation")
            << f.bytes << true << QList<QByteArray>{"Ancient", "Middle"};

        // Old values where no /Prev chain leads: an earlier packet under another number, one a
        // later revision dropped, a revision off the chain.
        f = {};
        f.pages("/Metadata 5 0 R");
        f.object(5, streamBody(xmp, ancient));
        f.object(4, info);
        const qsizetype first = f.revision("/Root 1 0 R /Info 4 0 R");
        f.object(1, "<< /Type /Catalog /Pages 2 0 R /Metadata 6 0 R >>");
        f.object(6, streamBody(xmp, middle));
        f.object(7, "<< /Title (Middle title) /Subject (Kept subject) >>");
        f.revision("/Root 1 0 R /Info 7 0 R");
        f.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
        f.object(8, "<< /Title (Current title) /Subject (Kept subject) >>");
        f.revision("/Root 1 0 R /Info 8 0 R", first, 9);
        QTest::newRow("earlier packets, a revision off the chain")
            << f.bytes << true << QList<QByteArray>{"Ancient", "Middle", "Current"};

        // Revisions off the chain, each header, "trailer" and "/XRef" at another offset in a
        // sixteen-byte block (the scan compares blocks), the file ending right after "%%EOF".
        f = {};
        f.pages();
        f.object(4, info);
        const qsizetype base = f.revision("/Root 1 0 R /Info 4 0 R");
        for (int k = 0; k < 16; ++k) {
            const QByteArray n = QByteArray::number(5 + k);
            f.bytes += QByteArray((k - f.bytes.size() - n.size() - 3) & 15, '\n');
            f.object(5 + k, "<< /Title (Shifted title) /Subject (Kept subject) >>");
            f.revision("/Root 1 0 R /Info " + n + " 0 R", base, k % 2 ? 30 + k : 0);
        }
        f.bytes.chop(1);
        QTest::newRow("words at every offset in a block")
            << f.bytes << true << QList<QByteArray>{"Ancient", "Shifted"};

        // Dead packets whose /Length says less than their data holds: short, or an object no
        // revision lists.
        f = {};
        f.pages("/Metadata 5 0 R");
        f.object(5, "<< " + xmp + " /Length 10 >>\nstream\n" + ancient + "\nendstream");
        f.object(6, "<< " + xmp + " /Length 9 0 R >>\nstream\n" +
                        xmpPacket("Unlisted title", "Unlisted author", 10) + "\nendstream");
        f.object(4, info);
        f.revision("/Root 1 0 R /Info 4 0 R");
        f.object(5, streamBody(xmp, middle));
        f.revision("/Root 1 0 R /Info 4 0 R");
        QTest::newRow("dead packets longer than their /Length")
            << f.bytes << true << QList<QByteArray>{"Ancient", "Middle", "Unlisted"};

        // /Info twice in an object stream: readers disagree on which copy wins.
        f = {};
        f.pages();
        const QByteArray wrong = "<< /Title (Ancient title) /Subject (Wrong subject) >> ";
        f.object(5, streamBody("/Type /ObjStm /N 2 /First 9",
                               "4 0 4 " + QByteArray::number(wrong.size()) + " " + wrong + info));
        f.entries[4] = "2 5 1";
        f.revision("/Root 1 0 R /Info 4 0 R", -1, 6);
        QTest::newRow("/Info twice in an object stream") << f.bytes << false << QList<QByteArray>{};

        // A cross-reference stream declaring 50 million entries that take no bytes, and 99,999
        // revisions: memory and time follow the bytes (every run has an address-space limit,
        // the large file 64 MB and four times its size).
        f = {};
        f.pages();
        f.object(4, info);
        const qsizetype empty = f.bytes.size();
        f.object(5, streamBody("/Type /XRef /W [0 0 0] /Size 50000000 /Root 1 0 R", {}));
        f.revision("/Root 1 0 R /Info 4 0 R", empty);
        QTest::newRow("declared but absent entries") << f.bytes << false << QList<QByteArray>{};
        f = {};
        f.pages();
        for (int i = 0; i < 99999; ++i) {
            f.object(
                4, "<< /Title (Revision " + QByteArray::number(i) + ") /Subject (Kept subject) >>");
            f.revision("/Root 1 0 R /Info 4 0 R");
        }
        QTest::newRow("99,999 revisions") << f.bytes << true << QList<QByteArray>{"Revision"};

        // No /Info: the new one takes no live object's number.
        f = {};
        f.pages({}, "/Annots [4 0 R]");
        f.object(4, "<< /Type /Annot /Subtype /Text /Rect [0 0 9 9] /Contents (Live note) >>");
        f.revision("/Root 1 0 R");
        QTest::newRow("no /Info") << f.bytes << true << QList<QByteArray>{};
    }
    void craftedFiles() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, appended);
        QFETCH(QList<QByteArray>, old);
        const QString in = path("in.pdf"), out = path("out.pdf");
        TestPdf::writeBytes(in, bytes);
        addressSpace_ = bytes.size() > (1 << 20) ? (rlim_t(64) << 20) + 4 * rlim_t(bytes.size())
                                                 : kAddressSpace;
        const int status = update(in, out);
        addressSpace_ = kAddressSpace;
        QCOMPARE(status, 0);
        const QByteArray written = TestPdf::readBytes(out);
        QCOMPARE(appendedTo(bytes, written), appended);
        QCOMPARE(reachable(out), reachable(in));
        const auto fields = TestPdf::readInfo(out);
        QCOMPARE(fields.value("Title"), QStringLiteral("Fresh title"));
        QCOMPARE(fields.value("Subject"), bytes.contains("Kept") ? "Kept subject" : QString());
        qsizetype end = written.indexOf("%%EOF");
        for (int cuts = 0; end >= 0 && cuts < 8; end = written.indexOf("%%EOF", end + 1), ++cuts) {
            TestPdf::writeBytes(path("cut.pdf"), written.left(end + 5));
            runQpdf({"--qdf", "--object-streams=disable", path("cut.pdf"), path("cut.qdf")});
            const QByteArray cut = TestPdf::readBytes(path("cut.qdf")) + written.left(end);
            const QByteArray inflated = TestPdf::everyStreamInflated(written.left(end));
            for (const QByteArray& value : old) {
                QVERIFY2(!cut.contains(value) && !inflated.contains(value), value.constData());
            }
        }
    }

    // The check before the rename, on its own: any live byte or object changed is found.
    void checkFindsDamage_data() {
        QTest::addColumn<QByteArray>("from");  // in the written file, replaced by `to`
        QTest::addColumn<QByteArray>("to");
        QTest::addColumn<int>("blanked");   // how many of its bytes are told as blanked
        QTest::addColumn<int>("replaced");  // an object told as replaced besides /Info
        QTest::addColumn<int>("relisted");  // an object appended again unchanged, untold
        QTest::addColumn<int>("freed");     // an object told as freed
        QTest::addColumn<bool>("damaged");
        QTest::newRow("sound") << QByteArray("(Ancient title)") << QByteArray(15, ' ') << 15 << 0
                               << 0 << 0 << false;
        QTest::newRow("a blanked range not all spaces")
            << QByteArray("(Ancient title)") << QByteArray("(Ancient      )") << 15 << 0 << 0 << 0
            << true;
        QTest::newRow("a live byte")
            << QByteArray("612") << QByteArray("613") << 0 << 0 << 0 << 0 << true;
        QTest::newRow("a byte after the last blanked range")
            << QByteArray("(Ancient title) >>\nendobj") << QByteArray(15, ' ') + " >>\nendobx" << 15
            << 0 << 0 << 0 << true;
        QTest::newRow("a live object blanked")
            << QByteArray("/Type /Page ") << QByteArray(12, ' ') << 12 << 0 << 0 << 0 << true;
        QTest::newRow("a live object replaced")
            << QByteArray() << QByteArray() << 0 << 3 << 0 << 0 << true;
        QTest::newRow("a live object elsewhere")
            << QByteArray() << QByteArray() << 0 << 0 << 2 << 0 << true;
        QTest::newRow("an object freed still listed")
            << QByteArray() << QByteArray() << 0 << 0 << 0 << 3 << true;
    }
    void checkFindsDamage() {
        QFETCH(QByteArray, from);
        QFETCH(QByteArray, to);
        QFETCH(int, blanked);
        QFETCH(int, replaced);
        QFETCH(int, relisted);
        QFETCH(int, freed);
        RawPdf f;
        f.pages();
        f.object(4, "<< /Title (Ancient title) >>");
        const QByteArray in = f.revision("/Root 1 0 R /Info 4 0 R") ? f.bytes : QByteArray();
        if (relisted) {
            f.object(relisted, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
        }
        f.object(4, "<< /Title (Fresh title) >>");
        f.revision("/Root 1 0 R /Info 4 0 R");
        const qsizetype at = f.bytes.indexOf(from);
        f.bytes.replace(at, to.size(), to);
        TestPdf::writeBytes(path("out.pdf"), f.bytes);
        AppendCheck::Change change{{}, {}, {4, replaced}, {freed}, {}};
        if (blanked) {
            change.blanks = {{at, at + blanked}};
        }
        QTEST(
            bool(AppendCheck::problem(in.data(), in.size(), path("out.pdf").toStdString(), change)),
            "damaged");
    }

    // An object stream written again, under its own number or (encrypted) a fresh one, holds
    // its objects as they were: one changed there reads back changed, though listed right.
    void checkComparesRewrittenStreams() {
        auto objects = [](const QByteArray& count) {
            const QByteArray body = "<< /Type /Pages /Kids [3 0 R] /Count " + count + " >>";
            return streamBody("/Type /ObjStm /N 2 /First 10",
                              "2 0 4 " + QByteArray::number(body.size() + 1) + "  " + body +
                                  "\n<< /Title (Kept title) >>");
        };
        for (const int stream : {5, 8}) {
            for (const QByteArray count : {"1", "2"}) {
                RawPdf f;
                f.pages();
                f.object(5, objects("1"));
                f.entries.insert({{2, "2 5 0"}, {4, "2 5 1"}});
                const QByteArray in = f.revision("/Root 1 0 R /Info 4 0 R", -1, 6) ? f.bytes : "";
                f.object(stream, objects(count));
                AppendCheck::Change change{{}, {}, {stream, 9}, {}, {}};
                if (stream != 5) {
                    const QByteArray at = "2 " + QByteArray::number(stream);
                    f.entries.insert({{5, "0 0 1"}, {2, at + " 0"}, {4, at + " 1"}});
                    change.freed = {5};
                    change.moved = {2, 4};
                }
                f.revision("/Root 1 0 R /Info 4 0 R", -2, 9);
                TestPdf::writeBytes(path("out.pdf"), f.bytes);
                QCOMPARE(bool(AppendCheck::problem(in.data(), in.size(),
                                                   path("out.pdf").toStdString(), change)),
                         count != "1");
                // The same with the tables walked beside, once the output's is copied.
                AppendCheck check(path("out.pdf").toStdString());
                check.prepare(in.data(), in.size(), change);
                std::promise<const AppendCheck*> prepared;
                prepared.set_value(&check);
                AppendCheck::Input read =
                    AppendCheck::readInput(in.data(), in.size(), "", "", prepared.get_future());
                QVERIFY(read.walked);
                check.readWritten();
                QCOMPARE(bool(check.problem(in.data(), in.size(), change, false, &read)),
                         count != "1");
            }
        }
    }

    // The written file is read with the document's key, not the password again: the check holds
    // that the password gives that key there too (an /ID changed would not). An AES-256 input is
    // read with the key too: the key must then open its /Perms and come from its /Encrypt and /ID.
    void checkHoldsEncryption_data() {
        QTest::addColumn<QStringList>("encryption");
        QTest::addColumn<bool>("byKey");
        QTest::newRow("RC4-128") << QStringList{"128", "--use-aes=n"} << false;
        QTest::newRow("AES-256, input read with the key") << QStringList{"256"} << true;
    }
    void checkHoldsEncryption() {
        QFETCH(QStringList, encryption);
        QFETCH(bool, byKey);
        QVERIFY(TestPdf::write(path("plain.pdf"), recipe()));
        const QString in = path("in.pdf"), out = path("out.pdf");
        runQpdf(QStringList{"--allow-weak-crypto", "--encrypt", "user", "owner"} + encryption +
                QStringList{"--", path("plain.pdf"), in});
        QFile::remove(out);
        QVERIFY(QFile::copy(in, out));
        TestPdf::appendInfoRevision(out, "<< /Trapped /True >>", "user", 0);
        const QByteArray input = TestPdf::readBytes(in);
        QByteArray written = TestPdf::readBytes(out);
        QPDF pdf;
        pdf.processFile(in.toLocal8Bit().constData(), "user");
        const AppendCheck::Change change{
            {}, {}, {pdf.getTrailer().getKey("/Size").getIntValueAsInt()}, {}, {}, input.size()};
        const std::string key = pdf.getEncryptionKey(), source = PdfInput::encryption(pdf);
        // The plan's key from a revision 6 user password, in two hashes where libqpdf takes
        // five: libqpdf's, and none for another password (the owner's is libqpdf's to try).
        // The hash's last round depends on the data: fresh salts, one in eight ends early.
        QVERIFY(ObjectCipher::userKey(pdf.getTrailer().getKey("/Encrypt"), "owner").empty());
        for (int salts = 0; salts < (byKey ? 24 : 1); ++salts) {
            const std::string user = salts % 2 ? std::string(100, 'u') : "user";
            QPDFWriter writer(pdf, path("fresh.pdf").toLocal8Bit().constData());
            if (salts > 0) {
                writer.setR6EncryptionParameters(user.c_str(), "owner", true, true, true, true,
                                                 true, true, qpdf_r3p_full, true);
            }
            writer.write();
            QPDF fresh;
            fresh.processFile(path("fresh.pdf").toLocal8Bit().constData(), user.c_str());
            QCOMPARE(ObjectCipher::userKey(fresh.getTrailer().getKey("/Encrypt"), user),
                     byKey ? fresh.getEncryptionKey() : std::string());
        }
        auto fails = [&](const std::string& key, const std::string& source,
                         std::string inputKey = {}) {
            AppendCheck check(out.toStdString(), "user", key, source);
            inputKey = byKey && inputKey.empty() ? key : inputKey;
            AppendCheck::Input read =
                AppendCheck::readInput(input.data(), input.size(), "user", inputKey);
            return bool(check.problem(input.data(), input.size(), change, false, &read));
        };
        std::string otherKey = key;
        otherKey[0] = char(otherKey[0] ^ 1);
        QVERIFY(fails(otherKey, source));
        QVERIFY(!fails(key, source));
        if (byKey) {
            QVERIFY(fails(key, source + " "));
            QVERIFY(fails(key, source, otherKey));
        }
        const qsizetype at = written.indexOf('<', written.lastIndexOf("/ID")) + 1;
        written[at] = written[at] == '0' ? '1' : '0';
        TestPdf::writeBytes(out, written);
        QVERIFY(fails(key, source));
    }

    // The planner on its own: a dead object is blanked, one inside a live attachment is not.
    void planKeepsLiveBytes() {
        RawPdf f;
        f.pages("/Extra 5 0 R");
        f.object(5, streamBody("/Type /EmbeddedFile", "4 0 obj\n(Inside)\nendobj"));
        f.bytes += "4 0 obj\n(Outside)\nendobj\n";
        f.revision("/Root 1 0 R");
        QPDF refs;
        const XrefChain chain(refs, f.bytes.constData(), f.bytes.size());
        const FileScan scan(chain);
        for (const QByteArray body : {"(Outside)", "(Inside)"}) {
            BlankPlan plan(chain, scan);
            const qsizetype at = f.bytes.indexOf(body);
            plan.add(at - 8, {at, at + body.size()});
            if (body == "(Outside)") {
                QVERIFY(plan.ranges() == std::vector<BlankPlan::Range>({{at, at + body.size()}}));
            } else {
                QVERIFY_THROWS_EXCEPTION(XrefChain::Unsure, plan.ranges());
            }
        }
    }

    // The scan on its own, the file shifted through a sixteen-byte block so that each word,
    // the last "%%EOF" too, ends a block, straddles two, or ends the file: an object's bytes
    // end where the next word begins.
    void scanStopsAtEveryWord() {
        for (int shift = 0; shift < 17; ++shift) {
            RawPdf f;
            f.bytes += QByteArray(shift, '\n');
            f.pages();
            f.object(4, "(Old title)");
            f.revision("/Root 1 0 R /Info 4 0 R");
            f.bytes.chop(1);
            QPDF refs;
            const XrefChain chain(refs, f.bytes.constData(), f.bytes.size());
            const FileScan scan(chain);
            const QList<qsizetype> words = {
                f.bytes.indexOf("4 0 obj"), f.bytes.indexOf("\nxref") + 1,
                f.bytes.indexOf("trailer"), f.bytes.indexOf("startxref"), f.bytes.indexOf("%%EOF")};
            for (qsizetype word : words) {
                QCOMPARE(scan.next(word - 1), word);
            }
        }
    }

    // A cross-reference stream's PNG predictor is undone as libqpdf undoes it: each filter type
    // a row may name (an unknown one means none) after rows of the others; a part of a row
    // left over is libqpdf's to pad.
    void predictedTableRows() {
        auto paeth = [](int a, int b, int c) {
            const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b);
            return pa <= pb && pa <= std::abs(p - c) ? a : pb <= std::abs(p - c) ? b : c;
        };
        for (const int partial : {0, 3}) {
            QByteArray rows, predicted;  // bytes that look random, 0 free
            for (quint32 r = 0, at = 0; r < 41; ++r, at = r * 2654435761u >> 1) {
                rows += QByteArray(1, char(r > 0)) + char(at >> 24) + char(at >> 16) +
                        char(at >> 8) + char(at) +
                        // Paeth's tie of above and above left, in each of its rows: 10 4 / 13 x
                        char(r % 6 == 3   ? 10
                             : r % 6 == 4 ? 13
                                          : r * 7) +
                        char(r % 6 == 3 ? 4 : r * 97);
            }
            auto byte = [&](int r, int i) { return r < 0 || i < 0 ? 0 : uchar(rows[r * 7 + i]); };
            for (int r = 0; r < 41; ++r) {
                const int type = QList<int>{0, 1, 2, 3, 4, 9}[r % 6];
                predicted += char(type);
                for (int i = 0; i < 7; ++i) {
                    const int left = byte(r, i - 1), up = byte(r - 1, i);
                    const int guess = type == 1   ? left
                                      : type == 2 ? up
                                      : type == 3 ? (left + up) / 2
                                      : type == 4 ? paeth(left, up, byte(r - 1, i - 1))
                                                  : 0;
                    predicted += char(byte(r, i) - guess);
                }
            }
            predicted.chop(partial);
            const QByteArray packed = deflated(predicted);
            const QByteArray bytes =
                "%PDF-1.7\n40 0 obj\n<< /Type /XRef /Size 41 /W [1 4 2] /Root 1 0 R /Filter "
                "/FlateDecode /DecodeParms << /Predictor 12 /Columns 7 >> /Length " +
                QByteArray::number(packed.size()) + " >>\nstream\n" + packed +
                "\nendstream\nendobj\nstartxref\n9\n%%EOF\n";
            QPDF refs, pdf;
            const XrefChain chain(refs, bytes.constData(), bytes.size());
            pdf.processMemoryFile("predicted", bytes.constData(), size_t(bytes.size()));
            for (const auto& [og, e] : pdf.getXRefTable()) {
                QCOMPARE(chain.current(og.getObj()).type, e.getType());
                QCOMPARE(chain.current(og.getObj()).field1, e.getOffset());
                QCOMPARE(chain.current(og.getObj()).field2, og.getGen());
            }
        }
    }

    // The input's reading begins before the key is known only where the newest section, at
    // the last startxref, never says /Encrypt; a number that cannot be read says nothing.
    void encryptionSeenFromTheEnd() {
        for (const QByteArray trailer : {"/Root 1 0 R", "/Root 1 0 R /Encrypt 4 0 R"}) {
            RawPdf f;
            f.pages();
            f.revision(trailer);
            QCOMPARE(XrefChain::mayBeEncrypted(f.bytes.constData(), f.bytes.size()),
                     trailer.contains("/Encrypt"));
            f.bytes[f.bytes.lastIndexOf("startxref") + 10] = 'x';
            QVERIFY(XrefChain::mayBeEncrypted(f.bytes.constData(), f.bytes.size()));
        }
    }

    // Data after the last %%EOF stays byte for byte on the append path; where only the full
    // rewrite can be used, which would cut it, the file is refused and named.
    void dataAfterTheEnd_data() {
        QTest::addColumn<bool>("fullRewrite");
        QTest::addColumn<int>("after");
        QTest::newRow("appended") << false << 8000;
        QTest::newRow("full rewrite, a few bytes") << true << 500;
        QTest::newRow("full rewrite, more") << true << 8000;
    }
    void dataAfterTheEnd() {
        QFETCH(bool, fullRewrite);
        QFETCH(int, after);
        const QString in = path("in.pdf"), out = path("out.pdf");
        QVERIFY(TestPdf::write(in, recipe()));
        const QByteArray bytes = TestPdf::readBytes(in) + QByteArray(after, 'z');
        TestPdf::writeBytes(in, bytes);
        QFile::remove(out);
        QByteArray error;
        const bool refused = fullRewrite && after > 4096;
        QCOMPARE(update(in, out, {}, fullRewrite, &error), refused ? 1 : 0);
        QCOMPARE(error,
                 refused ? "pdftk: error: data after the end of the PDF would be lost\n" : "");
        QCOMPARE(QFile::exists(out), !refused);
        if (!fullRewrite) {
            QVERIFY(appendedTo(bytes, TestPdf::readBytes(out)));
            expectChanged(in, out, {"Ancient"});
        }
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
            const QByteArray packed = deflated(xmpPacket("Middle title", "Middle author", 1000));
            QByteArray bytes = TestPdf::readBytes(in);
            const QByteArray prev = bytes.mid(bytes.lastIndexOf("startxref") + 10).trimmed();
            QPDFObjectHandle trailer = pdf.getTrailer();
            trailer.replaceKey(
                "/Prev", QPDFObjectHandle::parse(prev.left(prev.indexOf('\n')).toStdString()));
            const QByteArray at = QByteArray::number(bytes.size()).rightJustified(10, '0');
            bytes += number + " 0 obj\n<< /Type /Metadata /Subtype /XML /Filter /FlateDecode " +
                     "/Length " + QByteArray::number(packed.size()) + " >>\nstream\n" + packed +
                     "\nendstream\nendobj\n";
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
        QTest::addColumn<int>("infoGeneration");  // of an /Info appended before the updates
        const QStringList aes256 = {"256", "--"};
        const QStringList rc4 = {"128", "--use-aes=n", "--"};
        QTest::newRow("RC4-40") << QStringList{"40", "--"} << false << "user" << -1;
        QTest::newRow("RC4-40, object streams") << QStringList{"40", "--"} << true << "user" << -1;
        QTest::newRow("RC4-128, no user password") << rc4 << false << "" << -1;
        QTest::newRow("RC4-128, object streams") << rc4 << true << "user" << -1;
        // An object's key depends on its generation too.
        QTest::newRow("RC4-128, /Info of generation 3") << rc4 << false << "user" << 3;
        QTest::newRow("AES-128, object streams")
            << QStringList{"128", "--use-aes=y", "--"} << true << "user" << -1;
        QTest::newRow("AES-128, metadata in clear")
            << QStringList{"128", "--use-aes=y", "--cleartext-metadata", "--"} << false << "user"
            << -1;
        QTest::newRow("AES-256 R5")
            << QStringList{"256", "--force-R5", "--"} << false << "user" << -1;
        QTest::newRow("AES-256 R6") << aes256 << false << "user" << -1;
        QTest::newRow("AES-256 R6, object streams") << aes256 << true << "user" << -1;
    }
    void encryptedFilesAppended() {
        QFETCH(QStringList, encryption);
        QFETCH(bool, objectStreams);
        QFETCH(QString, user);
        QFETCH(int, infoGeneration);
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
        if (infoGeneration >= 0) {
            TestPdf::appendInfoRevision(
                in, "<< /Title (Ancient title) /Author (Ancient author) /Subject (Kept subject) >>",
                user, infoGeneration);
        }

        // An earlier revision of our own, over which the owner's password makes the next.
        const QString middle = path("middle.pdf");
        const QString out = path("out.pdf");
        QCOMPARE(update(in, middle, user, false, nullptr, "Middle"), 0);
        // UTF-16 of 16 bytes ending in 0x01: misread unless padded by a whole block.
        QCOMPARE(update(middle, out, "owner", false, nullptr, "Fresh",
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
        // What the last revision appended, but the catalog, takes a number and generation no
        // object had before: an RC4 key never encrypts two texts.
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
