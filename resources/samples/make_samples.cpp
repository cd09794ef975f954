// SPDX-License-Identifier: GPL-3.0-or-later
// Writes Quillset's sample PDFs into a folder: small files whose document information differs
// from one to the next, so that a first try shows something worth seeing.
//
//   make_samples OUTPUT-FOLDER

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <cstdio>
#include <exception>
#include <string>
#include <utility>
#include <vector>

namespace {

// Describes one sample file. Entries in info are keyed without the leading slash. hasInfo false
// leaves /Info out entirely. pageText is repeated on each of the pages.
struct Sample {
    std::string fileName;
    // Each line goes into a PDF string literal as it stands, with no escaping, so lines must not
    // carry unbalanced parentheses or backslashes.
    std::vector<std::string> pageText;                           // lines of each page, ASCII
    std::vector<std::pair<std::string, std::string>> info = {};  // UTF-8 values
    bool hasInfo = true;
    std::string xmp = {};  // a metadata packet for the catalog, when not empty
    int pages = 1;
};

// A page with a few lines of text in a standard font.
QPDFObjectHandle makePage(QPDF& pdf, const std::vector<std::string>& lines, int number, int pages) {
    // The ' operator moves down one 18-unit leading before showing text, so the first line lands
    // at y = 720 − 18 = 702.
    std::string content = "BT /F1 14 Tf 72 720 Td 18 TL\n";
    for (const std::string& line : lines) {
        content += "(" + line + ") '\n";
    }
    // A blank line and then "Page N of M" are added only when the sample has more than one page.
    if (pages > 1) {
        content +=
            "() ' (Page " + std::to_string(number) + " of " + std::to_string(pages) + ") '\n";
    }
    content += "ET\n";
    // A new indirect font object is made for every page, so a two-page sample holds two copies.
    QPDFObjectHandle font = QPDFObjectHandle::parse(
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    QPDFObjectHandle page = QPDFObjectHandle::parse("<< /Type /Page /MediaBox [0 0 612 792] >>");
    QPDFObjectHandle fonts = QPDFObjectHandle::newDictionary();
    fonts.replaceKey("/F1", pdf.makeIndirectObject(font));
    QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
    resources.replaceKey("/Font", fonts);
    page.replaceKey("/Resources", resources);
    page.replaceKey("/Contents", QPDFObjectHandle::newStream(&pdf, content));
    return pdf.makeIndirectObject(page);
}

void write(const std::string& folder, const Sample& sample) {
    QPDF pdf;
    pdf.emptyPDF();
    QPDFPageDocumentHelper pages(pdf);
    for (int i = 1; i <= sample.pages; ++i) {
        pages.addPage(makePage(pdf, sample.pageText, i, sample.pages), false);
    }
    QPDFObjectHandle trailer = pdf.getTrailer();
    if (sample.hasInfo) {
        QPDFObjectHandle info = QPDFObjectHandle::newDictionary();
        for (const auto& [key, value] : sample.info) {
            // newUnicodeString chooses the string encoding from the value. An empty value, as for
            // the empty author, still writes the key with an empty string.
            info.replaceKey("/" + key, QPDFObjectHandle::newUnicodeString(value));
        }
        // With hasInfo true but no pairs, an empty /Info dictionary is still written. Only hasInfo
        // false omits it.
        trailer.replaceKey("/Info", pdf.makeIndirectObject(info));
    }
    if (!sample.xmp.empty()) {
        // The packet becomes a /Metadata stream on the catalog, next to the /Info dictionary, not
        // instead of it.
        QPDFObjectHandle metadata = QPDFObjectHandle::newStream(&pdf, sample.xmp);
        metadata.getDict().replaceKey("/Type", QPDFObjectHandle::newName("/Metadata"));
        metadata.getDict().replaceKey("/Subtype", QPDFObjectHandle::newName("/XML"));
        pdf.getRoot().replaceKey("/Metadata", metadata);
    }
    QPDFWriter writer(pdf, (folder + "/" + sample.fileName).c_str());
    writer.setDeterministicID(true);  // the same build makes the same bytes
    writer.write();
}

// The packet's title, creator, description, keywords and producer repeat the field-guide sample's
// /Info values, so the two sources agree.
const char* const kXmp = R"(<?xpacket begin="" id="W5M0MpCehiHzreSzNTczkc9d"?>
<x:xmpmeta xmlns:x="adobe:ns:meta/">
 <rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">
  <rdf:Description rdf:about=""
    xmlns:dc="http://purl.org/dc/elements/1.1/"
    xmlns:pdf="http://ns.adobe.com/pdf/1.3/"
    xmlns:xmp="http://ns.adobe.com/xap/1.0/">
   <dc:title><rdf:Alt><rdf:li xml:lang="x-default">Field Guide to Garden Birds</rdf:li></rdf:Alt></dc:title>
   <dc:creator><rdf:Seq><rdf:li>Ruth Okafor</rdf:li></rdf:Seq></dc:creator>
   <dc:description><rdf:Alt><rdf:li xml:lang="x-default">Twelve birds seen from a kitchen window</rdf:li></rdf:Alt></dc:description>
   <pdf:Keywords>birds, garden, field guide</pdf:Keywords>
   <pdf:Producer>Quillset sample maker</pdf:Producer>
   <xmp:CreatorTool>Quillset sample maker</xmp:CreatorTool>
   <xmp:CreateDate>2013-04-02T08:15:00+01:00</xmp:CreateDate>
   <xmp:ModifyDate>2013-04-02T08:15:00+01:00</xmp:ModifyDate>
  </rdf:Description>
 </rdf:RDF>
</x:xmpmeta>
<?xpacket end="w"?>)";

// Each entry fills the Sample fields in declaration order, and omitted trailing fields keep their
// defaults: hasInfo true, no XMP, one page. The meeting-notes entry passes an empty XMP so it can
// set pages to 2.
std::vector<Sample> samples() {
    return {
        {"Quarterly Report.pdf",
         {"Quillset sample: every description field filled in."},
         {{"Title", "Quarterly Report, Third Quarter"},
          {"Subject", "Sales figures for July to September"},
          {"Author", "Dana Whitfield"},
          {"Keywords", "sales, quarterly, report"},
          {"Creator", "Quillset sample maker"},
          {"Producer", "libqpdf"},
          {"CreationDate", "D:20130711093000+02'00'"},
          {"ModDate", "D:20130905161500+02'00'"}}},
        {"No Description.pdf",
         {"Quillset sample: a file with no document information at all."},
         {},
         false},
        {"Recipes from Brittany.pdf",
         {"Quillset sample: fields written in several alphabets."},
         {{"Title", "Cr\u00eapes et galettes \u2014 recettes de Bretagne"},
          {"Subject",
           "K\u00fcche \u00b7 \u0395\u03bb\u03bb\u03ac\u03b4\u03b1 \u00b7 "
           "\u5317\u4eac \u00b7 Krak\u00f3w"},
          {"Author", "Zo\u00eb Le Guen"},
          {"Keywords", "cr\u00eape; galette; caf\u00e9; \u00e0 la carte"},
          {"CreationDate", "D:20121224180000Z"}}},
        {"Field Guide with XMP.pdf",
         {"Quillset sample: description fields and an XMP metadata packet."},
         {{"Title", "Field Guide to Garden Birds"},
          {"Subject", "Twelve birds seen from a kitchen window"},
          {"Author", "Ruth Okafor"},
          {"Keywords", "birds, garden, field guide"},
          {"Creator", "Quillset sample maker"},
          {"Producer", "Quillset sample maker"},
          {"CreationDate", "D:20130402081500+01'00'"},
          {"ModDate", "D:20130402081500+01'00'"}},
         true,
         kXmp},
        {"Meeting Notes.pdf",
         {"Quillset sample: two pages, a few fields, an empty author."},
         {{"Title", "Meeting notes"}, {"Author", ""}, {"Keywords", "minutes; draft"}},
         true,
         "",
         2},
    };
}

}  // namespace

int main(int argc, char* argv[]) {
    // A wrong argument count exits with 2, kept apart from the 1 returned when qpdf fails.
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_samples OUTPUT-FOLDER\n");
        return 2;
    }
    try {
        // The output folder must already exist. Files with the same names are overwritten, and a
        // failure stops at that sample, leaving the earlier ones written.
        for (const Sample& sample : samples()) {
            write(argv[1], sample);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_samples: %s\n", e.what());
        return 1;
    }
    return 0;
}
