// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The samples a person tries the program on: copies of the program folder's samples in a
// folder of the user's own, since the installed originals belong to root and stay untouched.
class SampleCopies {
public:
    // The user's sample folder (the application's data folder + "/Samples"); empty when no
    // such folder is known.
    static QString folder();

    // Makes `copies` and copies into it each file of `originals` missing there. A file already
    // there is never replaced, whatever it now holds. Empty when done, else why not.
    static QString make(const QString& originals, const QString& copies);
};
