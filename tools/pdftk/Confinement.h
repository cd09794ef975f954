// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <linux/filter.h>

#include <string>
#include <vector>

// What a process that parses a PDF may still do: with Landlock, open nothing but the files
// named (for reading), create, rename or remove nothing; with seccomp, make only the system
// calls the toolkit makes (no program executed, no socket, no ptrace, no new process but a
// thread, no executable memory), with no_new_privs. Prepared once by a process that stays
// unconfined; applied by each child after its files are open. A kernel without Landlock (or
// with an older ABI) gets what it has; only a failure to apply what it has is an error.
class Confinement {
public:
    // Takes the seccomp filter built with the toolkit and asks the kernel which Landlock ABI it
    // has. Also loads what glibc would load on first use, which the confined process could no
    // longer open.
    Confinement();

    // In the child, single-threaded: from here on only the files open as `readable` may be
    // opened again (read-only); descriptors already open keep working. Throws ToolkitError.
    void apply(const std::vector<int>& readable) const;

    // One line for --version: which confinement is in force on this kernel.
    std::string describe() const;

private:
    int landlockAbi_ = 0;
    bool seccomp_ = false;
    std::vector<sock_filter> filter_;
};
