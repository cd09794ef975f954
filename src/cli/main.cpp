// SPDX-License-Identifier: GPL-3.0-or-later
// quillset-cli: Quillset's change without a window, for scripts, servers and archives.
#include "Cli.h"
#include "EndSignals.h"
#include "PathHelpers.h"
#include "TerminalText.h"
#include "Translation.h"

#include <QCoreApplication>

#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quillset-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUILLSET_VERSION));
    // Asked to end, the run begins no further file and reports what it did.
    WatchEndSignals([] {});
    Translation::install();
    try {
        // As the bytes the system gave: Qt's decoded arguments turn a name that is not UTF-8
        // into a look-alike.
        QStringList arguments;
        for (int i = 0; i < argc; ++i) {
            arguments << NameFromBytes(QByteArray(argv[i]));
        }
        Cli cli(CliOptions::parse(arguments));
        return cli.run();
    } catch (const CliUsageError& usage) {
        // Line by line: the usage shown for no command is several.
        const TerminalText err(STDERR_FILENO);
        QStringList lines = usage.text().split(QLatin1Char('\n'));
        for (QString& line : lines) {
            line = err.text(line);
        }
        std::fprintf(stderr, "quillset-cli: %s\n",
                     NameToBytes(lines.join(QLatin1Char('\n'))).constData());
        return 2;
    }
}
