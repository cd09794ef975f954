// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Sets up the stand-in child (TestChild.cpp) through its environment and reads back what
// it recorded. Every CHILD_ variable is cleared on construction and destruction.
class ChildRecorder {
public:
    explicit ChildRecorder(const QString& recordPrefix = {});
    ~ChildRecorder();
    ChildRecorder(const ChildRecorder&) = delete;
    ChildRecorder& operator=(const ChildRecorder&) = delete;

    static QString program();
    void set(const char* name, const QByteArray& value);
    QStringList arguments() const;
    QByteArray input() const;

private:
    static void clear();
    QString prefix_;
};
