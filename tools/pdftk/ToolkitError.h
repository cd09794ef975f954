// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <stdexcept>
#include <string>

// A failure the toolkit reports as one line on standard error before ending with status 1.
class ToolkitError : public std::runtime_error {
public:
    explicit ToolkitError(const std::string& message) : std::runtime_error(message) {}
};
