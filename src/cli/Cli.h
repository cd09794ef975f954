// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CliOptions.h"
#include "TerminalText.h"

#include <QList>
#include <QString>

class QFile;

// quillset-cli's commands, carried out for parsed options. Output and the closing count go to
// standard output; each file's failure, other messages and the progress line to standard
// error.
class Cli {
public:
    explicit Cli(CliOptions options);
    ~Cli();
    // The exit status: 0 all done, 1 some files not, 2 a usage error.
    int run();

private:
    struct Planned {
        QString path;
        FieldChoices choices;
        bool nothingToDo = false;  // a sheet row with no value: left as it is
    };
    struct Outcome {
        QString path;
        QString status;  // changed, unchanged, failed
        QString reason;
    };

    int show();
    int change();
    int exportSheet();
    int importSheet();
    int runPlanned(const QList<Planned>& planned);
    int dryRun(const QList<Planned>& planned);
    int report(const QList<Outcome>& outcomes);

    QStringList expandInputs(const QStringList& inputs);
    QString password();
    // "path: reason" on standard error.
    void tellFailure(const QString& path, const QString& reason);

    CliOptions options_;
    QFile* out_;
    QFile* err_;
    TerminalText outText_;
    TerminalText errText_;
    std::optional<QString> password_;
};
