// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChildRecorder.h"

#include <QFile>

namespace {
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
}  // namespace

ChildRecorder::ChildRecorder(const QString& recordPrefix) : prefix_(recordPrefix) {
    clear();
    if (!prefix_.isEmpty()) {
        qputenv("CHILD_RECORD", prefix_.toLocal8Bit());
    }
}

ChildRecorder::~ChildRecorder() {
    clear();
}

QString ChildRecorder::program() {
    return QStringLiteral(TEST_CHILD);
}

void ChildRecorder::set(const char* name, const QByteArray& value) {
    qputenv(name, value);
}

QStringList ChildRecorder::arguments() const {
    QStringList arguments;
    const QByteArray bytes = ReadAll(prefix_ + QStringLiteral(".args"));
    for (const QByteArray& argument : bytes.split('\0')) {
        arguments << QString::fromLocal8Bit(argument);
    }
    arguments.removeLast();  // after the last NUL
    return arguments;
}

QByteArray ChildRecorder::input() const {
    return ReadAll(prefix_ + QStringLiteral(".stdin"));
}

void ChildRecorder::clear() {
    for (const char* name :
         {"CHILD_RECORD", "CHILD_SLEEP_MS", "CHILD_SPAM", "CHILD_CRASH", "CHILD_EXIT"}) {
        qunsetenv(name);
    }
}
