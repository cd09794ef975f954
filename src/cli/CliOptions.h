// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FieldChoices.h"

#include <QString>
#include <QStringList>

#include <stdexcept>

// What one quillset-cli command line asks for.
struct CliOptions {
    enum class Command { Help, Version, Show, Change, Export, Import };

    Command command = Command::Help;
    QString helpText;  // for Help: the text to print
    QStringList
        inputs;  // files and folders, "-" for a list on standard input; for import the sheet
    QString extension = QStringLiteral("pdf");
    bool json = false;
    bool dryRun = false;
    int jobs = 0;  // 0: BatchChange's default
    QString passwordFile;
    bool askPassword = false;
    FieldChoices choices;  // change: the fields, dates as PDF dates

    // Reads arguments (the program's name first). Throws CliUsageError.
    static CliOptions parse(const QStringList& arguments);
};

// A command line that cannot be carried out: exit status 2, no file touched.
class CliUsageError : public std::runtime_error {
public:
    explicit CliUsageError(const QString& text)
        : std::runtime_error(text.toStdString()), text_(text) {}
    const QString& text() const { return text_; }

private:
    QString text_;
};

// The PDF date to write for a date as typed or as a sheet holds it. Throws CliUsageError
// naming `what` when the text is no date.
QString PdfDateFor(const QString& typed, const QString& what);
