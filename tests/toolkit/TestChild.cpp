// SPDX-License-Identifier: GPL-3.0-or-later
// A stand-in for the toolkit: records what it was given and behaves as the environment says.
//   CHILD_RECORD=P    write the arguments to P.args (each ended by a NUL) and standard input
//                     to P.stdin
//   CHILD_SLEEP_MS=N  run N milliseconds first
//   CHILD_SPAM=N      write N bytes to standard output and to standard error
//   CHILD_CRASH=1     end by abort()
//   CHILD_EXIT=N      exit code (0 otherwise)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <thread>

namespace {
long EnvNumber(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::strtol(value, nullptr, 10) : 0;
}
}  // namespace

int main(int argc, char** argv) {
    if (const long ms = EnvNumber("CHILD_SLEEP_MS"); ms > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
    if (const long spam = EnvNumber("CHILD_SPAM"); spam > 0) {
        const std::string block(spam, 'x');
        std::fwrite(block.data(), 1, block.size(), stdout);
        std::fwrite(block.data(), 1, block.size(), stderr);
        std::fflush(stdout);
    }
    if (const char* record = std::getenv("CHILD_RECORD")) {
        std::ofstream args(std::string(record) + ".args", std::ios::binary);
        for (int i = 1; i < argc; ++i) {
            args << argv[i] << '\0';
        }
        const std::string input((std::istreambuf_iterator<char>(std::cin)),
                                std::istreambuf_iterator<char>());
        std::ofstream(std::string(record) + ".stdin", std::ios::binary) << input;
    }
    if (EnvNumber("CHILD_CRASH")) {
        std::abort();
    }
    return static_cast<int>(EnvNumber("CHILD_EXIT"));
}
