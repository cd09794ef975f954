// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// Turns UTF-8 text into the locale's encoding for the dump. The plain C locale counts as UTF-8,
// as it does for the program reading the dump; characters the locale's encoding cannot hold are
// written as &#NNN;.
class LocaleText {
public:
    LocaleText();
    std::string fromUtf8(const std::string& text) const;
    bool isUtf8() const { return codeset_.empty(); }

private:
    std::string codeset_;  // empty for UTF-8
};
