// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandLine.h"

#include "ToolkitError.h"

#include <sys/stat.h>

namespace {

bool isHandle(const std::string& s) {
    if (s.empty()) {
        return false;
    }
    for (char c : s) {
        if (c < 'A' || c > 'Z') {
            return false;
        }
    }
    return true;
}

bool exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

}  // namespace

const char* CommandLine::usage() {
    return "usage: pdftk IN [input_pw PW] dump_data output OUT|- [show_hidden]\n"
           "             [show_xmp]\n"
           "       pdftk IN [input_pw PW] update_info INFO output OUT [dont_ask|do_ask]\n"
           "             [drop_xmp] [drop_other_metadata]\n"
           "       (IN may be given as A=IN, its password as A=PW or A=PROMPT)\n"
           "       pdftk --serve FD   (internal: Quillset's calls over the socket FD)\n";
}

CommandLine CommandLine::parse(const std::vector<std::string>& args) {
    CommandLine cl;
    size_t i = 0;
    auto next = [&](const char* what) -> const std::string& {
        if (i >= args.size()) {
            throw ToolkitError(std::string("missing ") + what + " on the command line");
        }
        return args[i++];
    };

    // "A=file.pdf" names a handle, unless a file by that very name exists.
    std::string handle;
    const std::string& in = next("input file");
    const size_t eq = in.find('=');
    if (eq != std::string::npos && isHandle(in.substr(0, eq)) && !exists(in)) {
        handle = in.substr(0, eq);
        cl.input = in.substr(eq + 1);
    } else {
        cl.input = in;
    }

    if (i < args.size() && args[i] == "input_pw") {
        ++i;
        std::string pw = next("password after input_pw");
        if (!handle.empty() && pw.compare(0, handle.size() + 1, handle + "=") == 0) {
            pw.erase(0, handle.size() + 1);
        }
        if (pw == "PROMPT") {
            cl.passwordFromPrompt = true;
        } else {
            cl.password = pw;
        }
    }

    const std::string& op = next("operation");
    if (op == "dumpdata" || op == "dump_data" || op == "dump_data_utf8") {
        cl.operation = Operation::Dump;
    } else if (op == "update_info" || op == "update_info_utf8") {
        cl.operation = Operation::Update;
        cl.infoPath = next("info file");
    } else {
        throw ToolkitError("unsupported operation \"" + op + "\"");
    }

    if (next("\"output\"") != "output") {
        throw ToolkitError("expected \"output\" after the operation, got \"" + args[i - 1] + "\"");
    }
    cl.output = next("output file");
    if (cl.output.empty()) {
        throw ToolkitError("empty output file name");
    }
    if (cl.operation == Operation::Update && cl.output == "-") {
        throw ToolkitError("update_info needs an output file, not standard output");
    }

    while (i < args.size()) {
        const std::string& opt = args[i++];
        if (opt == "dont_ask") {
            cl.ask = Ask::DontAsk;
        } else if (opt == "do_ask") {
            cl.ask = Ask::DoAsk;
        } else if (opt == "show_hidden" && cl.operation == Operation::Dump) {
            cl.showHidden = true;
        } else if (opt == "show_xmp" && cl.operation == Operation::Dump) {
            cl.showXmp = true;
        } else if (opt == "drop_xmp" && cl.operation == Operation::Update) {
            cl.dropXmp = true;
        } else if (opt == "drop_other_metadata" && cl.operation == Operation::Update) {
            cl.dropOtherMetadata = true;
        } else if (opt != "verbose") {
            throw ToolkitError("unexpected \"" + opt + "\" on the command line");
        }
    }
    return cl;
}
