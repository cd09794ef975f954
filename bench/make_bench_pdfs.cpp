// SPDX-License-Identifier: GPL-3.0-or-later
// Makes the PDF files the toolkit benchmark works on:
//   small.pdf   one page, a few info fields
//   images.pdf  about 20 MB: 40 pages, each with a 512 KB JPEG-filtered image
//   many.pdf    2,500 pages with 18 link annotations each (about 50,000 objects), object streams
//   revisions.pdf  400 pages, then 30 incremental updates that each rewrite /Info and a page
//   deep.pdf    one page, then 99,999 such updates: the append path's time follows revisions
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace {

// Builds one indirect page whose /Resources maps /F1 to the font handle passed in. Every caller
// passes a single indirect font made once per file, so all pages refer to that one object instead
// of each carrying a copy. /Font is added through the handle that getKey returns, after /Resources
// is already on the page.
QPDFObjectHandle makePage(QPDF& pdf, QPDFObjectHandle font, const std::string& content) {
    QPDFObjectHandle page = QPDFObjectHandle::parse("<< /Type /Page /MediaBox [0 0 612 792] >>");
    page.replaceKey("/Contents", QPDFObjectHandle::newStream(&pdf, content));
    page.replaceKey("/Resources", QPDFObjectHandle::parse("<< >>"));
    page.getKey("/Resources").replaceKey("/Font", QPDFObjectHandle::newDictionary({{"/F1", font}}));
    return pdf.makeIndirectObject(page);
}

// Each file gets an indirect /Info dictionary before writing; appendRevisions later reads that
// object's number back from the written file.
void write(QPDF& pdf, const std::string& path, bool objectStreams) {
    QPDFObjectHandle info = pdf.makeIndirectObject(QPDFObjectHandle::parse(
        "<< /Title (Benchmark file) /Author (Quillset) /Producer (make_bench_pdfs) >>"));
    pdf.getTrailer().replaceKey("/Info", info);
    QPDFWriter writer(pdf, path.c_str());
    // Only many.pdf asks for object streams, which pack its roughly 50,000 small objects into
    // compressed streams.
    if (objectStreams) {
        writer.setObjectStreamMode(qpdf_o_generate);
    }
    writer.write();
}

// Appends `count` incremental updates as an editor saves them: each writes /Info again under
// its own number, with the earlier values still in the bytes, and a page with a new /Rotate.
void appendRevisions(const std::string& path, int count) {
    // The file is parsed once, only to learn the numbers of the /Info object and the first page
    // and the trailer values. The new revisions are then written as raw bytes.
    QPDF pdf;
    pdf.processFile(path.c_str());
    QPDFObjectHandle trailer = pdf.getTrailer();
    const QPDFObjGen info = trailer.getKey("/Info").getObjGen();
    QPDFObjectHandle page = QPDFPageDocumentHelper(pdf).getAllPages().front().getObjectHandle();
    // /Root, /ID and /Size are copied unchanged into every appended trailer. /Size can stay the
    // same because each revision rewrites two existing object numbers and adds none.
    const std::string tail = " /Root " + trailer.getKey("/Root").unparse() + " /ID " +
                             trailer.getKey("/ID").unparse() + " /Size " +
                             std::to_string(trailer.getKey("/Size").getIntValue());
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // rfind finds the last startxref, and the 10 skips its nine letters and the newline. For
    // "startxref\n1234\n%%EOF", prev becomes 1234, the first /Prev.
    long long prev = std::stoll(bytes.substr(bytes.rfind("startxref") + 10));
    for (int r = 1; r <= count; ++r) {
        // The byte offset where the new /Info object starts; the xref entry below must point
        // exactly here.
        const long long infoAt = static_cast<long long>(bytes.size());
        bytes += std::to_string(info.getObj()) + " 0 obj\n<< /Title (Draft " + std::to_string(r) +
                 " of the revision benchmark) /Author (Editor " + std::to_string(r) +
                 ") /Producer (make_bench_pdfs) >>\nendobj\n";
        const long long pageAt = static_cast<long long>(bytes.size());
        // The shallow copy leaves the loaded page untouched, so each revision starts from the
        // original page and only /Rotate differs: r=1 gives 90, r=2 gives 180, r=3 gives 270, r=4
        // gives 0.
        QPDFObjectHandle copy = page.shallowCopy();
        copy.replaceKey("/Rotate", QPDFObjectHandle::newInteger((r % 4) * 90));
        // The unparsed copy keeps the page's references to its contents, resources and parent as
        // they were. The object is rewritten under generation 0.
        bytes += std::to_string(page.getObjectID()) + " 0 obj\n" + copy.unparse() + "\nendobj\n";
        const long long xref = static_cast<long long>(bytes.size());
        // Each entry line is exactly 20 bytes: a 10-digit offset, a space, 00000, a space, n, a
        // space, a newline. Two one-entry subsections fit easily in 128 bytes.
        char entries[128];
        std::snprintf(entries, sizeof entries, "%d 1\n%010lld 00000 n \n%d 1\n%010lld 00000 n \n",
                      info.getObj(), infoAt, page.getObjectID(), pageAt);
        // /Prev chains this section to the previous one, so a reader walks back through every
        // revision to find the other objects. startxref names this section's offset.
        bytes += std::string("xref\n") + entries + "trailer\n<< /Info " +
                 std::to_string(info.getObj()) + " 0 R /Prev " + std::to_string(prev) + tail +
                 " >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
        // The next revision's /Prev then points at the section just written.
        prev = xref;
    }
    // The whole file, with every appended revision, is held in memory and written once at the end.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace

int main(int argc, char** argv) {
    // The folder is not created here; output paths are joined to it with a slash.
    const std::string folder = argc > 1 ? argv[1] : ".";
    // qpdf reports failures by throwing. Any file finished before the failure stays on disk.
    try {
        {
            // Each file is built in its own scope, so one document's objects are freed before the
            // next is made.
            QPDF pdf;
            pdf.emptyPDF();
            QPDFObjectHandle font = pdf.makeIndirectObject(
                QPDFObjectHandle::parse("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"));
            QPDFPageDocumentHelper(pdf).addPage(
                makePage(pdf, font, "BT /F1 24 Tf 72 720 Td (Hello) Tj ET"), false);
            write(pdf, folder + "/small.pdf", false);
        }
        {
            QPDF pdf;
            pdf.emptyPDF();
            QPDFObjectHandle font = pdf.makeIndirectObject(
                QPDFObjectHandle::parse("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"));
            // A fixed seed makes images.pdf the same bytes on every run.
            std::mt19937 random(42);
            for (int i = 0; i < 40; ++i) {
                // Photo-like data does not compress; random bytes stand in for it.
                std::string data(512 * 1024, '\0');
                for (char& c : data) {
                    c = static_cast<char>(random());
                }
                // The data is declared already /DCTDecode-encoded with no decode parameters, so it
                // is stored as given and nothing here decodes it.
                QPDFObjectHandle image = QPDFObjectHandle::newStream(&pdf);
                image.replaceStreamData(data, QPDFObjectHandle::parse("/DCTDecode"),
                                        QPDFObjectHandle::newNull());
                image.getDict().replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
                // Each "key value" text is wrapped in << >> so it parses as a one-entry
                // dictionary, whose key is then copied into the image's dictionary.
                for (const char* entry : {"/Subtype /Image", "/Width 640", "/Height 480",
                                          "/ColorSpace /DeviceRGB", "/BitsPerComponent 8"}) {
                    QPDFObjectHandle kv = QPDFObjectHandle::parse(std::string("<<") + entry + ">>");
                    for (const auto& key : kv.getKeys()) {
                        image.getDict().replaceKey(key, kv.getKey(key));
                    }
                }
                // 612 by 459 keeps the 640 by 480 aspect ratio: 612 / 640 × 480 = 459. The offset
                // of 166 centres the image vertically on the 792-high page.
                QPDFObjectHandle page = makePage(pdf, font, "q 612 0 0 459 0 166 cm /Im1 Do Q");
                page.getKey("/Resources")
                    .replaceKey("/XObject", QPDFObjectHandle::newDictionary({{"/Im1", image}}));
                QPDFPageDocumentHelper(pdf).addPage(page, false);
            }
            write(pdf, folder + "/images.pdf", false);
        }
        {
            QPDF pdf;
            pdf.emptyPDF();
            QPDFObjectHandle font = pdf.makeIndirectObject(
                QPDFObjectHandle::parse("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"));
            QPDFPageDocumentHelper pages(pdf);
            // Each page adds itself, its content stream and 18 annotations: 20 objects × 2,500
            // pages = 50,000.
            for (int i = 1; i <= 2500; ++i) {
                std::string content = "BT /F1 11 Tf 72 760 Td 14 TL\n";
                for (int line = 0; line < 40; ++line) {
                    content += "(Page " + std::to_string(i) + ", line " + std::to_string(line) +
                               " of the many-object benchmark file.) '\n";
                }
                content += "ET\n";
                QPDFObjectHandle page = makePage(pdf, font, content);
                QPDFObjectHandle annots = QPDFObjectHandle::newArray();
                for (int k = 0; k < 18; ++k) {
                    // Link rectangles step 14 units down from y=740: k=0 spans 740 to 752, k=17
                    // spans 502 to 514.
                    const int y = 740 - 14 * k;
                    annots.appendItem(pdf.makeIndirectObject(QPDFObjectHandle::parse(
                        "<< /Type /Annot /Subtype /Link /Rect [72 " + std::to_string(y) + " 300 " +
                        std::to_string(y + 12) + "] /Border [0 0 0] /A << /S /URI /URI (https://" +
                        "example.org/" + std::to_string(i) + "/" + std::to_string(k) + ") >> >>")));
                }
                page.replaceKey("/Annots", annots);
                pages.addPage(page, false);
            }
            write(pdf, folder + "/many.pdf", true);
        }
        {
            QPDF pdf;
            pdf.emptyPDF();
            QPDFObjectHandle font = pdf.makeIndirectObject(
                QPDFObjectHandle::parse("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"));
            for (int i = 1; i <= 400; ++i) {
                QPDFPageDocumentHelper(pdf).addPage(
                    makePage(pdf, font,
                             "BT /F1 24 Tf 72 720 Td (Page " + std::to_string(i) + ") Tj ET"),
                    false);
            }
            write(pdf, folder + "/revisions.pdf", false);
            // The revisions are appended to the file on disk after write has produced it, so
            // appendRevisions reads back exactly what qpdf wrote.
            appendRevisions(folder + "/revisions.pdf", 30);
        }
        {
            QPDF pdf;
            pdf.emptyPDF();
            QPDFObjectHandle font = pdf.makeIndirectObject(
                QPDFObjectHandle::parse("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"));
            QPDFPageDocumentHelper(pdf).addPage(makePage(pdf, font, "BT ET"), false);
            write(pdf, folder + "/deep.pdf", false);
            // 99,999 revisions make a /Prev chain that long, all built in memory before the single
            // write.
            appendRevisions(folder + "/deep.pdf", 99999);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_bench_pdfs: %s\n", e.what());
        return 1;
    }
    return 0;
}
