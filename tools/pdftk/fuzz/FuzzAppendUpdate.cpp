// SPDX-License-Identifier: GPL-3.0-or-later
// The append-only update on any file libqpdf opens. When the toolkit takes the result (its own
// check passed), a stricter check comparing every object with the input must pass too: a
// failure only that one sees is damage the toolkit would have written.
#include "AppendCheck.h"
#include "AppendUpdate.h"
#include "SafeOutput.h"

#include <qpdf/QPDF.hh>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string dir = [] {
        char name[] = "/tmp/fuzz-append-XXXXXX";
        return std::string(::mkdtemp(name));
    }();
    const std::string in = dir + "/in.pdf", out = dir + "/out.pdf";
    FILE* file = std::fopen(in.c_str(), "wb");
    if (!file) {
        std::abort();
    }
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    // A damaged input, which libqpdf mends as it reads on, has no one reading to compare with.
    bool clean = false;
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        pdf.processFile(in.c_str());
        for (QPDFObjectHandle& object : pdf.getAllObjects()) {
            if (object.isStream()) {
                object.getRawStreamData();
            }
        }
        clean = !pdf.anyWarnings();
    } catch (const std::exception&) {
        return 0;  // not a file the toolkit would update at all
    }
    static const std::vector<InfoFile::Field> fields = {
        {"Title", "Fuzzed title"}, {"Author", "Fuzzed author"}, {"ModDate", "D:20240102-05'00'"}};
    try {
        AppendUpdate update(in, std::string());
        SafeOutput output(out, 0600);
        update.write(output, fields, out);
        output.close();
        // The toolkit's own check (AppendUpdate::verified, whose read-back keeps its document
        // to the end of the process, as a run does, and so cannot run here thousands of times).
        QPDF written;
        written.setSuppressWarnings(true);
        written.processFile(output.tempPath().c_str());
        written.getRoot();
        if (written.anyWarnings() || AppendCheck::problem(update.input(), update.inputSize(),
                                                          output.tempPath(), update.change())) {
            return 0;
        }
        const auto problem = !clean
                                 ? std::nullopt
                                 : AppendCheck::problem(update.input(), update.inputSize(),
                                                        output.tempPath(), update.change(), true);
        if (problem) {
            std::fprintf(stderr, "the toolkit took a damaged output: %s\n", problem->c_str());
            std::abort();
        }
    } catch (const std::exception&) {
        // Unsure, a write that failed, an output libqpdf cannot read: the full rewrite's.
    }
    return 0;
}
