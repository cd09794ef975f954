// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// A listed file opened for the toolkit to read as "/dev/fd/N" (RunAndWait hands descriptor N
// over), so that it reads exactly the file of the name's bytes, whatever they decode to, and
// whoever repoints a link meanwhile. Closed with the object.
class HandedFile {
public:
    explicit HandedFile(const QString& path);
    ~HandedFile();
    HandedFile(const HandedFile&) = delete;
    HandedFile& operator=(const HandedFile&) = delete;

    // -1 when the file could not be opened: the toolkit then reads the name and says why.
    int descriptor() const { return fd_; }
    // What the toolkit is given to read.
    QString toolkitInput() const;

private:
    QString path_;
    int fd_ = -1;
};
