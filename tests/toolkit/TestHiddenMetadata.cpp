// SPDX-License-Identifier: GPL-3.0-or-later
// What a file hides besides its eight fields: the toolkit's dump names it, and an update with
// drop_xmp drop_other_metadata takes it away for good, the pages, fields and signature staying.
#include "TestPdf.h"

#include <QCryptographicHash>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFEmbeddedFileDocumentHelper.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

namespace {

QByteArray packet(const QByteArray& properties) {
    return R"(<?xpacket begin="" id="W5M0MpCehiHzreSzNTczkc9d"?>
<x:xmpmeta xmlns:x="adobe:ns:meta/"><rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">
<rdf:Description rdf:about="" xmlns:dc="http://purl.org/dc/elements/1.1/"
 xmlns:pdf="http://ns.adobe.com/pdf/1.3/" xmlns:xmpMM="http://ns.adobe.com/xap/1.0/mm/"
 xmlns:pdfaid="http://www.aiim.org/pdfa/ns/id/" xmlns:pdfuaid="http://www.aiim.org/pdfua/ns/id/">)" +
           properties + R"(</rdf:Description></rdf:RDF></x:xmpmeta>
<?xpacket end="w"?>)";
}

QByteArray creator(const QByteArray& name) {
    return "<dc:creator><rdf:Seq><rdf:li>" + name + "</rdf:li></rdf:Seq></dc:creator>";
}

void pagesWithPackets(QPDF& pdf) {
    for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(pdf).getAllPages()) {
        page.getObjectHandle().replaceKey(
            "/Metadata",
            QPDFObjectHandle::newStream(&pdf, packet(creator("Page Ghost")).toStdString()));
        page.getObjectHandle().replaceKey(
            "/PieceInfo",
            QPDFObjectHandle::parse("<< /Illustrator << /LastModified (D:2020) "
                                    "/Private << /Note (Hidden Layer Note) >> >> >>"));
    }
}

// Comments by two people (one with a pop-up), a link, a text field and a signature.
void commentedForm(QPDF& pdf) {
    QPDFObjectHandle annots = QPDFObjectHandle::newArray();
    for (const char* body :
         {"/Text /T (Alice Reviewer) /Contents (fix)", "/Popup /T (Alice Reviewer)",
          "/Highlight /T (Bob Critic) /QuadPoints [0 0 9 0 0 9 9 9]",
          "/Link /A << /S /URI /URI (https://example.com/) >>",
          "/Widget /FT /Tx /T (NameField) /V (kept value)",
          "/Widget /FT /Sig /T (Signature1) /V << /Type /Sig /Filter /Adobe.PPKLite "
          "/Name (Sam Signer) /M (D:20240101) /Contents <00> >>"}) {
        annots.appendItem(pdf.makeIndirectObject(QPDFObjectHandle::parse(
            std::string("<< /Type /Annot /Rect [0 0 9 9] /Subtype ") + body + " >>")));
    }
    QPDFPageDocumentHelper(pdf).getAllPages()[0].getObjectHandle().replaceKey("/Annots", annots);
    pdf.getRoot().replaceKey(
        "/AcroForm", QPDFObjectHandle::newDictionary(
                         {{"/Fields", QPDFObjectHandle::newArray(
                                          {annots.getArrayItem(4), annots.getArrayItem(5)})}}));
}

QPDFObjectHandle packetBy(QPDF& pdf, const QByteArray& name) {
    return QPDFObjectHandle::newStream(&pdf, packet(creator(name)).toStdString());
}

QPDFObjectHandle dict(const std::string& text) {
    return QPDFObjectHandle::parse(text);
}

// A one-page PDF with an author of its own, as bytes; one that is locked needs a password.
std::string attachedPdf(bool locked) {
    QPDF pdf;
    pdf.emptyPDF();
    pdf.addPage(pdf.makeIndirectObject(dict("<< /Type /Page /MediaBox [0 0 9 9] >>")), false);
    pdf.getTrailer().replaceKey(
        "/Info", pdf.makeIndirectObject(dict("<< /Author (Attached Author) /Title (Attached) >>")));
    QPDFWriter writer(pdf);
    writer.setOutputMemory();
    if (locked) {
        writer.setR6EncryptionParameters("x", "y", true, true, true, true, true, true,
                                         qpdf_r3p_full, true);
    }
    writer.write();
    const auto buffer = writer.getBufferSharedPointer();
    return {reinterpret_cast<const char*>(buffer->getBuffer()), buffer->getSize()};
}

// An attachment as a name tree entry, its size and checksum right.
void attach(QPDF& pdf, const char* name, const std::string& data) {
    QPDFObjectHandle file = QPDFObjectHandle::newStream(&pdf, data);
    const QByteArray md5 =
        QCryptographicHash::hash(QByteArray::fromStdString(data), QCryptographicHash::Md5);
    file.getDict().replaceKey("/Params",
                              QPDFObjectHandle::newDictionary(
                                  {{"/Size", QPDFObjectHandle::newInteger(qint64(data.size()))},
                                   {"/CheckSum", QPDFObjectHandle::newString(md5.toStdString())}}));
    QPDFObjectHandle attachment = dict("<< /Type /Filespec /Desc (Kept Description) >>");
    attachment.replaceKey("/F", QPDFObjectHandle::newString(name));
    attachment.replaceKey("/EF", QPDFObjectHandle::newDictionary({{"/F", file}}));
    if (!pdf.getRoot().hasKey("/Names")) {
        pdf.getRoot().replaceKey("/Names", dict("<< /EmbeddedFiles << /Names [] >> >>"));
    }
    QPDFObjectHandle names =
        pdf.getRoot().getKey("/Names").getKey("/EmbeddedFiles").getKey("/Names");
    names.appendItem(QPDFObjectHandle::newString(name));
    names.appendItem(attachment);
}

// Metadata in each place a producer may leave it, most owners written inline.
void everyPlace(QPDF& pdf) {
    QPDFObjectHandle root = pdf.getRoot();
    auto pages = QPDFPageDocumentHelper(pdf).getAllPages();
    QPDFObjectHandle first = pages[0].getObjectHandle();
    first.replaceKey("/Annots",
                     dict("[<< /Subtype /Text /Rect [0 0 9 9] /T (Inline Annotator) >>]"));
    QPDFObjectHandle descriptor = dict("<< /Type /FontDescriptor /FontName /Helvetica >>");
    descriptor.replaceKey("/Metadata", packetBy(pdf, "Font Maker"));
    QPDFObjectHandle font = dict("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    font.replaceKey("/FontDescriptor", descriptor);
    QPDFObjectHandle image = QPDFObjectHandle::newStream(&pdf, "abc");
    image.replaceDict(
        dict("<< /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceRGB "
             "/BitsPerComponent 8 >>"));
    image.getDict().replaceKey("/Metadata", packetBy(pdf, "Image Maker"));
    first.replaceKey("/Resources", dict("<< /Font << >> /XObject << >> >>"));
    first.getKey("/Resources").getKey("/Font").replaceKey("/F9", font);
    first.getKey("/Resources").getKey("/XObject").replaceKey("/Im9", image);
    root.replaceKey("/StructTreeRoot", dict("<< /Type /StructTreeRoot >>"));
    root.getKey("/StructTreeRoot").replaceKey("/Metadata", packetBy(pdf, "Struct Maker"));
    root.replaceKey("/AcroForm", dict("<< /Fields [] >>"));
    root.getKey("/AcroForm").replaceKey("/Metadata", packetBy(pdf, "Form Maker"));
    root.getKey("/Pages").replaceKey("/PieceInfo",
                                     dict("<< /Designer << /Private (Tree Secret) >> >>"));
    pages[1].getObjectHandle().replaceKey(
        "/Annots", QPDFObjectHandle::newArray({pdf.makeIndirectObject(
                       dict("<< /Subtype /Text /Rect [0 0 9 9] /T (Gone Commenter) >>"))}));
    attach(pdf, "inner.pdf", attachedPdf(false));
    attach(pdf, "locked.pdf", attachedPdf(true));
}

// An incremental save in which page 2 lost its comments: its new body holds no string, so it
// needs no encryption.
void commentDeletedInLastSave(const QString& path, const QString& password) {
    QPDF pdf;
    pdf.processFile(path.toLocal8Bit().constData(), password.toLatin1().constData());
    QPDFObjectHandle page = QPDFPageDocumentHelper(pdf).getAllPages()[1].getObjectHandle();
    QPDFObjectHandle body = page.shallowCopy();
    body.removeKey("/Annots");
    QPDFObjectHandle trailer = pdf.getTrailer();
    const QByteArray old = TestPdf::readBytes(path);
    const qsizetype prev = old.lastIndexOf("startxref");
    const QByteArray at = QByteArray::number(old.size() + 1).rightJustified(10, '0');
    QByteArray tail = "\n" + QByteArray::number(page.getObjectID()) + " 0 obj\n" +
                      QByteArray::fromStdString(body.unparseResolved()) + "\nendobj\n";
    const qsizetype xref = old.size() + tail.size();
    tail += "xref\n" + QByteArray::number(page.getObjectID()) + " 1\n" + at + " 00000 n \n";
    QPDFObjectHandle entries = QPDFObjectHandle::newDictionary();
    for (const char* key : {"/Size", "/Root", "/Info", "/Encrypt", "/ID"}) {
        if (trailer.hasKey(key)) {
            entries.replaceKey(key, trailer.getKey(key));
        }
    }
    entries.replaceKey("/Prev", QPDFObjectHandle::newInteger(
                                    old.mid(prev + 9).trimmed().split('\n')[0].toLongLong()));
    tail += "trailer\n" + QByteArray::fromStdString(entries.unparse()) + "\nstartxref\n" +
            QByteArray::number(xref) + "\n%%EOF\n";
    TestPdf::writeBytes(path, tail, QIODevice::Append);
}

struct Case {
    const char* name;
    TestPdf::Recipe recipe;
    QList<QByteArray> laterInfo;  // revisions appended, each a new /Info
    QStringList findings;         // dump lines, "HiddenMetadata: " left off
    QList<QByteArray> gone;       // never again in the file, whichever way it is read
    QStringList tags;             // what ExifTool reads after the removal, sorted: tag=value
    QList<QByteArray> kept = {};  // still in the file, decoded
    QStringList exiftool = {};    // an edit by ExifTool, which leaves the earlier packet behind
    // Bytes spelled otherwise in the file made uncompressed (QDF), each pair of one length.
    QList<QPair<QByteArray, QByteArray>> respelled = {};
    QList<QByteArray> raw = {};  // objects written as they are, for shapes libqpdf would mend
    bool deleteComment = false;  // page 2's comments deleted in an incremental save
    QByteArray note = {};        // the toolkit's note on what it could not clean
};

QList<Case> corpus() {
    const QString pw = "pw";
    QList<Case> cases = {
        {"office suite, PDF/A",
         {.info = {{"Title", "Quarterly"},
                   {"Author", "Office Author"},
                   {"Company", "Acme Secret Corp"},
                   {"SourceModified", "D:20200101"}},
          .xmp = packet(creator("Jane Office") +
                        "<xmpMM:DocumentID>uuid:office-doc-1234</xmpMM:DocumentID>"
                        "<pdf:Producer>OfficeSuite 7</pdf:Producer><pdfaid:part>2</pdfaid:part>"
                        "<pdfaid:conformance>B</pdfaid:conformance>")},
         {},
         {"Company: Acme Secret Corp", "SourceModified: D:20200101", "XMP dc:creator: Jane Office",
          "XMP xmpMM:DocumentID: uuid:office-doc-1234", "XMP pdf:Producer: OfficeSuite 7",
          "XMP pdfaid:part: 2", "XMP pdfaid:conformance: B"},
         {"Acme Secret", "Jane Office", "office-doc-1234", "OfficeSuite", "SourceModified"},
         // The packet kept for PDF/A, which names the XMP library that wrote it.
         {"PDF:Author=Office Author", "PDF:Title=Cleaned", "XMP-dc:Creator=Office Author",
          "XMP-dc:Title=Cleaned", "XMP-pdfaid:Conformance=B", "XMP-pdfaid:Part=2",
          "XMP-x:XMPToolkit", "XMP-xmpMM:DocumentID"}},
        {"per-page XMP and application data",
         {.pages = 2, .info = {{"Title", "Drawing"}}, .shape = pagesWithPackets},
         {},
         {"Other XMP packets: 2", "XMP of page 1: dc:creator: Page Ghost",
          "XMP of page 2: dc:creator: Page Ghost", "Application data: Illustrator"},
         {"Page Ghost", "Hidden Layer Note", "Illustrator"},
         {"PDF:Title=Cleaned"}},
        {"comments, a form and a signature, in object streams",
         {.info = {{"Title", "Reviewed"}}, .objectStreams = true, .shape = commentedForm},
         {},
         {"Comments with an author: 2 (Alice Reviewer, Bob Critic)",
          "signed: changing it breaks the signature"},
         {"Alice Reviewer", "Bob Critic"},
         {"PDF:Title=Cleaned"},
         {"NameField", "kept value", "Sam Signer", "D:20240101", "https://example.com/", "(fix)"},
         {},
         {{"/T (Bob Critic)", "/T(Bob Critic) "}}},
        {"three revisions",
         {.info = {{"Title", "Draft 1"}, {"Author", "First Writer"}}},
         {"<< /Title (Draft 2 CONFIDENTIAL) /Author (First Writer) >>",
          "<< /Title (Final) /Author (First Writer) >>"},
         {"Earlier revision keeps Title: Draft 2 CONFIDENTIAL",
          "Earlier revision keeps Title: Draft 1"},
         {"Draft 1", "Draft 2", "CONFIDENTIAL"},
         {"PDF:Author=First Writer", "PDF:Title=Cleaned"}},
        {"an earlier revision's XMP",
         {.info = {{"Title", "Notes"}}, .xmp = packet(creator("Early Writer"))},
         {},
         {"XMP dc:creator: Later Writer", "Earlier revision keeps XMP dc:creator: Early Writer"},
         {"Early Writer", "Later Writer"},
         {"PDF:Title=Cleaned"},
         {},
         {"-XMP-dc:Creator=Later Writer"}},
        {"PDF/UA alone",
         {.info = {{"Title", "Accessible"}},
          .xmp = packet(creator("UA Writer") + "<pdfuaid:part>1</pdfuaid:part>")},
         {},
         {"XMP dc:creator: UA Writer", "XMP pdfuaid:part: 1"},
         {"UA Writer"},
         {"PDF:Title=Cleaned", "XMP-dc:Title=Cleaned", "XMP-pdfuaid:Part=1", "XMP-x:XMPToolkit"}},
        {"a page tree libqpdf mends: a page listed twice, one without /Type",
         {},
         {},
         {"Comments with an author: 1 (Dana Odd)"},
         {"Dana Odd"},
         {"PDF:Title=Cleaned"},
         {},
         {},
         {},
         {"<< /Type /Catalog /Pages 2 0 R >>",
          "<< /Type /Pages /Kids [3 0 R 4 0 R 3 0 R] /Count 3 >>",
          "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 9 9] /Annots [5 0 R] >>",
          "<< /Parent 2 0 R /MediaBox [0 0 9 9] >>",
          "<< /Type /Annot /Subtype /Text /Rect [0 0 9 9] /T (Dana Odd) >>"}},
        {"PDF/A with an office suite's date",
         {.info = {{"Title", "Archive"}, {"Subject", ""}, {"CreationDate", "D:20221220004256Z'"}},
          .xmp = packet("<pdfaid:part>2</pdfaid:part><pdfaid:conformance>B</pdfaid:conformance>"
                        "<xmpMM:InstanceID>uuid:archive-instance</xmpMM:InstanceID>")},
         {},
         {"XMP pdfaid:part: 2", "XMP pdfaid:conformance: B",
          "XMP xmpMM:InstanceID: uuid:archive-instance"},
         {"archive-instance"},
         {"PDF:CreateDate=2022:12:20 00:42:56Z", "PDF:Title=Cleaned", "XMP-dc:Title=Cleaned",
          "XMP-pdfaid:Conformance=B", "XMP-pdfaid:Part=2", "XMP-x:XMPToolkit",
          "XMP-xmp:CreateDate=2022:12:20 00:42:56Z", "XMP-xmpMM:InstanceID"}},
        {"encrypted",
         {.info = {{"Title", "Locked"}, {"Company", "Encrypted Co"}},
          .encryption = TestPdf::Encryption::Aes256,
          .userPassword = pw,
          .xmp = packet(creator("Crypt Author"))},
         {},
         {"Company: Encrypted Co", "XMP dc:creator: Crypt Author"},
         {"Encrypted Co", "Crypt Author"},
         {"PDF:Title=Cleaned"}},
    };
    for (const QString& password : {QString(), pw}) {
        cases.append(
            {"every place",
             {.pages = 2, .info = {{"Title", "Places"}}, .shape = everyPlace},
             {},
             {"Other XMP packets: 4", "XMP of form: dc:creator: Form Maker",
              "XMP of structure tree: dc:creator: Struct Maker",
              "XMP of font: dc:creator: Font Maker", "XMP of image: dc:creator: Image Maker",
              "Application data: Designer", "Comments with an author: 1 (Inline Annotator)",
              "Earlier revision keeps a comment by Gone Commenter",
              "Attached PDF inner.pdf: Author: Attached Author",
              "Attached PDF inner.pdf: Title: Attached",
              "Attached PDF locked.pdf: encrypted: not cleaned"},
             {"Inline Annotator", "Font Maker", "Image Maker", "Struct Maker", "Form Maker",
              "Tree Secret", "Designer", "Gone Commenter", "Attached Author"},
             {"PDF:Title=Cleaned"},
             {"inner.pdf", "Kept Description", "/Type /Page"},
             {},
             {},
             {},
             true});
        cases.last().recipe.userPassword = password;
        cases.last().recipe.encryption =
            password.isEmpty() ? TestPdf::Encryption::None : TestPdf::Encryption::Aes256;
    }
    return cases;
}

// The program's exit status; its output, both streams, in *out.
int run(const QString& program, const QStringList& args, QByteArray* out = nullptr) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    if (out) {
        *out = p.readAllStandardOutput() + p.readAllStandardError();
    }
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// ExifTool's document tags with their values, sorted, but those telling the file's structure.
QStringList exifTags(const QString& path, const QString& password) {
    static const QRegularExpression line(R"(^\[(PDF|XMP-\w+)\]\s+(\w+)\s*: (.*)$)",
                                         QRegularExpression::MultilineOption);
    static const QRegularExpression structure(
        "PDF:(PDFVersion|Linearized|PageCount|Encryption|"
        "UserAccess|HasXFA)");
    QByteArray out;
    run("exiftool", {"-password", password, "-a", "-G1", "-s", path}, &out);
    QStringList tags;
    for (const auto& m : line.globalMatch(QString::fromUtf8(out))) {
        const QString tag = m.captured(1) + ":" + m.captured(2);
        // Written fresh each time: that it is there is what tells.
        const bool fresh = tag.endsWith("XMPToolkit") || tag.endsWith("ID");
        tags << (fresh ? tag : tag + "=" + m.captured(3));
    }
    tags.removeIf([](const QString& tag) { return structure.match(tag).hasMatch(); });
    tags.sort();
    return tags;
}

// The file as every revision in it reads: raw, each cut at a "%%EOF" opened, decrypted and
// inflated by qpdf, and every stream inflated, dead ones too.
QByteArray everyReading(const QString& path, const QString& password, QTemporaryDir& dir) {
    const QByteArray bytes = TestPdf::readBytes(path);
    QByteArray all = bytes + TestPdf::everyStreamInflated(bytes);
    for (qsizetype at = bytes.indexOf("%%EOF"); at >= 0; at = bytes.indexOf("%%EOF", at + 1)) {
        const QString cut = dir.filePath("cut.pdf"), open = dir.filePath("open.pdf");
        TestPdf::writeBytes(cut, bytes.left(at + 5));
        run("qpdf", {"--password=" + password, "--decrypt", "--qdf", "--object-streams=disable",
                     "--decode-level=all", cut, open});
        all += TestPdf::readBytes(open);
    }
    // Attached files inflated in turn.
    return all + TestPdf::everyStreamInflated(all);
}

// The attached files that are whole: a PDF of one page, its size and checksum its own.
QStringList soundAttachments(const QString& path, const QString& password) {
    QPDF pdf;
    pdf.processFile(path.toLocal8Bit().constData(), password.toLatin1().constData());
    QStringList names;
    for (const auto& [name, attachment] : QPDFEmbeddedFileDocumentHelper(pdf).getEmbeddedFiles()) {
        QPDFEFStreamObjectHelper file = attachment->getEmbeddedFileStream();
        const auto data = file.getObjectHandle().getStreamData();
        const QByteArray bytes(reinterpret_cast<const char*>(data->getBuffer()),
                               qsizetype(data->getSize()));
        QPDF attached;
        attached.setSuppressWarnings(true);
        try {
            attached.processMemoryFile("attached", bytes.constData(), size_t(bytes.size()));
        } catch (const std::exception&) {
            continue;  // locked
        }
        if (file.getSize() == size_t(bytes.size()) && attached.getAllPages().size() == 1 &&
            QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toStdString() ==
                file.getChecksum()) {
            names << QString::fromStdString(name);
        }
    }
    return names;
}

// The trailer's /ID[0]; every file here is unencrypted or AES-256, where it can be new.
std::string firstId(const QString& path, const QString& password) {
    QPDF pdf;
    pdf.processFile(path.toLocal8Bit().constData(), password.toLatin1().constData());
    return pdf.getTrailer().getKey("/ID").getArrayItem(0).getStringValue();
}

}  // namespace

class TestHiddenMetadata : public QObject {
    Q_OBJECT

private slots:
    void namedThenRemovedForGood() {
        const QString toolkit = qEnvironmentVariable("QUILLSET_PDFTK");
        for (const Case& c : corpus()) {
            QTemporaryDir dir;
            const QString in = dir.filePath("in.pdf"), out = dir.filePath("out.pdf");
            QVERIFY(c.raw.isEmpty() ? TestPdf::write(in, c.recipe)
                                    : TestPdf::writeRaw(in, c.raw, "/Root 1 0 R"));
            if (c.deleteComment) {
                commentDeletedInLastSave(in, c.recipe.userPassword);
            }
            for (const QByteArray& info : c.laterInfo) {
                TestPdf::appendInfoRevision(in, info);
            }
            if (!c.respelled.isEmpty()) {
                run("qpdf", {"--qdf", "--object-streams=preserve", in, in + ".qdf"});
                QByteArray bytes = TestPdf::readBytes(in + ".qdf");
                for (const auto& [from, to] : c.respelled) {
                    QVERIFY(bytes.contains(from));
                    bytes.replace(from, to);
                }
                TestPdf::writeBytes(in, bytes);
            }
            if (!c.exiftool.isEmpty()) {
                QCOMPARE(run("exiftool", c.exiftool + QStringList{"-overwrite_original", in}), 0);
            }
            const QString pw = c.recipe.userPassword;
            const QStringList input =
                QStringList{in} + (pw.isEmpty() ? QStringList() : QStringList{"input_pw", pw});
            QByteArray dump;
            QVERIFY2(run(toolkit, input + QStringList{"dump_data", "output", "-", "show_hidden"},
                         &dump) == 0,
                     c.name);
            // The usual dump comes first, whole.
            QByteArray plain;
            run(toolkit, input + QStringList{"dump_data", "output", "-"}, &plain);
            QVERIFY2(dump.startsWith(plain) && plain.contains("NumberOfPages"), c.name);
            QStringList findings;
            for (const QByteArray& l : dump.split('\n')) {
                if (l.startsWith("HiddenMetadata: ")) {
                    findings << QString::fromUtf8(l.mid(16).trimmed());
                }
            }
            QCOMPARE(findings, c.findings);

            TestPdf::writeBytes(dir.filePath("info.txt"),
                                "InfoBegin\nInfoKey: Title\nInfoValue: Cleaned\n");
            QByteArray errors;
            QVERIFY2(run(toolkit,
                         input + QStringList{"update_info", dir.filePath("info.txt"), "output", out,
                                             "drop_xmp", "drop_other_metadata", "dont_ask"},
                         &errors) == 0,
                     c.name + errors);
            QCOMPARE(exifTags(out, pw).join(" "), c.tags.join(" "));
            QCOMPARE(TestPdf::readInfo(out, pw).value("Title"), "Cleaned");
            const QByteArray readings = everyReading(out, pw, dir);
            for (const QByteArray& gone : c.gone) {
                QVERIFY2(!readings.contains(gone), c.name + (" still holds " + gone));
            }
            for (const QByteArray& kept : c.kept) {
                QVERIFY2(readings.contains(kept), c.name + (" lost " + kept));
            }
            QVERIFY2(run("qpdf", {"--check", "--password=" + pw, out}) == 0, c.name);
            QCOMPARE(TestPdf::pageContents(out, pw), TestPdf::pageContents(in, pw));
            QCOMPARE(TestPdf::isEncrypted(out, pw), TestPdf::isEncrypted(in, pw));
            QVERIFY2(firstId(out, pw) != firstId(in, pw), c.name);  // not tied to the original
            QCOMPARE(soundAttachments(out, pw), soundAttachments(in, pw));
            QVERIFY2(errors.contains(c.note), errors);
        }
    }
};

QTEST_GUILESS_MAIN(TestHiddenMetadata)
#include "TestHiddenMetadata.moc"
