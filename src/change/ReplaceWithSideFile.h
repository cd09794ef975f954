#pragma once

#include <QString>

// Puts the toolkit's side file in the place of `file` in one rename, so that at every moment
// either the old or the new document is there in full. The new file keeps the old one's
// permission bits (a read-only file stays read-only, a private one stays private); a link
// is followed and its target replaced. When the rename cannot be done, `file` stays as it
// was, the side file is removed and a HandlerFailure carries the system's error text.
void ReplaceWithSideFile(const QString& file, const QString& sideFile);
