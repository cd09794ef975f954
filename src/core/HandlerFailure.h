// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <stdexcept>

// A failed operation inside a handler step; carries the operation's own one-line description.
class HandlerFailure : public std::runtime_error {
public:
    explicit HandlerFailure(const QString& description)
        : std::runtime_error(description.toUtf8().toStdString()), description_(description) {}

    const QString& description() const noexcept { return description_; }

private:
    QString description_;
};
