// SPDX-License-Identifier: GPL-3.0-or-later
#include "HandedFile.h"

#include "PathHelpers.h"

#include <fcntl.h>
#include <unistd.h>

HandedFile::HandedFile(const QString& path)
    : path_(path),
      // A fifo must not hold the caller up.
      fd_(::open(NameToBytes(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK)) {}

HandedFile::~HandedFile() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

QString HandedFile::toolkitInput() const {
    return fd_ < 0 ? path_ : QStringLiteral("/dev/fd/%1").arg(fd_);
}
