// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The toolkit kept loaded for a run: `pdftk --serve FD` (internal) serves one-call requests
// over a SOCK_SEQPACKET socket, so the dynamic linking is paid once per run instead of once
// per file. This process is each call's non-parsing parent: it places the request's files
// where a one-call run finds them, runs the one-call code in itself, which forks the confined
// worker (the one fork per file), and puts its own files back. It never reads a PDF and is
// never confined.
//
// The exchange, one message each way per step:
//   served -> program   the hello, kHello then the version
//   program -> served   Request, the arguments (each ending in NUL), the standard-input bytes;
//                       with SCM_RIGHTS: standard error, then the working folder, the
//                       handed-over input and the output when their flags say so
//   served -> program   Reply{kStarted, worker's pid} once the worker runs (none when the
//                       call ends before it), then Reply{kEnded, wait status of the call}
class CallServer {
public:
    static constexpr const char* kHello = "pdftk-serve 2 ";
    static constexpr std::uint32_t kMagic = 0x71736b31;
    static constexpr std::uint32_t kHasFolder = 1;
    static constexpr std::uint32_t kHasHanded = 2;
    // The program's reserved side file, empty and open for writing: an update writes its
    // output straight into it, the name the arguments give it, instead of a file of its own
    // renamed onto it, and leaves its sync to disk to the program, which renames it.
    static constexpr std::uint32_t kHasOutput = 4;
    // Standard input goes through a pipe written before the call runs: one pipe's worth.
    static constexpr std::uint32_t kMaxInput = 16 << 10;
    static constexpr std::size_t kMaxRequest = 256 << 10;

    struct Request {
        std::uint32_t magic;
        std::uint32_t flags;
        std::uint32_t argc;
        std::uint32_t argBytes;
        std::uint32_t inputBytes;
        std::int32_t handedAt;  // the number the call reads the input under, as /dev/fd/N
    };
    enum : std::int32_t { kStarted = 1, kEnded = 2, kRefused = 3 };
    struct Reply {
        std::int32_t kind;
        std::int32_t value;  // the worker's pid, or the call's wait status
    };

    // What a call run by this server needs from it.
    struct Served {
        std::vector<int> ownFiles;  // closed in the worker: the socket above all
        int output = -1;            // kHasOutput's file, for the call's whole length
        std::function<void(pid_t)> workerStarted;
    };
    using Call = int (*)(const std::vector<std::string>& args, const Served* served);

    // Serves until the program closes its end; returns the exit status.
    static int serve(const std::string& fdText, Call call);
};
