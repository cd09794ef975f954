// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

// The pdftk dialect for the operations we support:
//   IN|H=IN [input_pw PW|H=PW|H=PROMPT] dumpdata|dump_data|dump_data_utf8 output OUT|-
//   IN|H=IN [input_pw ...] update_info|update_info_utf8 INFO output OUT [dont_ask|do_ask]
//       [drop_xmp] [drop_other_metadata]
// and ours: show_hidden after a dump's output adds what else the file carries, show_xmp the
// fields of the catalog's XMP.
class CommandLine {
public:
    enum class Operation { Dump, Update };
    enum class Ask { Default, DontAsk, DoAsk };

    // Throws ToolkitError on anything it does not understand.
    static CommandLine parse(const std::vector<std::string>& args);

    Operation operation = Operation::Dump;
    std::string input;
    std::string password;
    bool passwordFromPrompt = false;
    std::string infoPath;
    std::string output;
    Ask ask = Ask::Default;
    bool showHidden = false;
    bool showXmp = false;
    bool dropXmp = false;            // the catalog's XMP packet
    bool dropOtherMetadata = false;  // other packets, application data, other keys, authors

    static const char* usage();
};
