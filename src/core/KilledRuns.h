// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

// What programs of this user that were ended without cleaning up (a kill, a crash, a power
// cut) left, put right at the next start of the window or of a change on the command line:
// each in-place rewrite cut off is completed from its side file or, when the document was
// changed since, left alone with the side file kept (RewriteIntent); then the side files and
// working folders such a program made are removed, only those still the very files it made
// and owned by this user. A program still running holds its lock, and nothing of it is touched.
class KilledRuns {
public:
    // Returns a line for each cut-off rewrite found, to be told to the person.
    static QStringList putRight();
};
