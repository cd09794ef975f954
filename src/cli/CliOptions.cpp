// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliOptions.h"

#include "TypedDate.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <array>

namespace {

const char kExitStatus[] = QT_TRANSLATE_NOOP(
    "CliOptions",
    "\nExit status: 0 when every file was changed or had nothing to change (or, for show,\n"
    "export and --dry-run, read),\n"
    "1 when some were not (each is named with its reason), 2 for a usage error (nothing\n"
    "touched).\n");

const char kOverview[] = QT_TRANSLATE_NOOP(
    "CliOptions",
    "Usage: quillset-cli COMMAND [OPTIONS] ...\n"
    "Changes the document-information fields of many PDF files, as Quillset's window does.\n"
    "\n"
    "Commands:\n"
    "  show FILE...                     print each file's fields as stored\n"
    "  change [FIELDS] FILE|FOLDER|-... change the fields of files, folders, listed paths\n"
    "  export FILE|FOLDER|-...          print the fields as CSV (ExifTool's column names)\n"
    "  import SHEET.csv                 change each row's SourceFile as the sheet says\n"
    "\n"
    "quillset-cli COMMAND --help describes a command; --version prints the version.\n");

// The field options of change, in field order.
struct FieldOption {
    const char* name;
    const char* what;
};
constexpr std::array<FieldOption, FieldChoices::kFieldCount> kFieldOptions = {{
    {"title", QT_TRANSLATE_NOOP("CliOptions", "Title")},
    {"subject", QT_TRANSLATE_NOOP("CliOptions", "Subject")},
    {"author", QT_TRANSLATE_NOOP("CliOptions", "Author")},
    {"keywords", QT_TRANSLATE_NOOP("CliOptions", "Keywords")},
    {"creator", QT_TRANSLATE_NOOP("CliOptions", "Creator")},
    {"producer", QT_TRANSLATE_NOOP("CliOptions", "Producer")},
    {"created", QT_TRANSLATE_NOOP("CliOptions", "Creation Date")},
    {"modified", QT_TRANSLATE_NOOP("CliOptions", "Modified Date")},
}};

// A fixed text in the user's language.
QString shown(const char* text) {
    return QCoreApplication::translate("CliOptions", text);
}

struct Described {
    const char* syntax;
    const char* summary;
};

Described describe(CliOptions::Command command) {
    switch (command) {
        case CliOptions::Command::Show:
            return {
                "show [OPTIONS] FILE...",
                QT_TRANSLATE_NOOP(
                    "CliOptions",
                    "Prints each file's eight fields as stored in the PDF (dates as PDF dates),\n"
                    "the XMP values where they differ from them, and what else the file\n"
                    "carries, as the window's preview lists it.")};
        case CliOptions::Command::Change:
            return {
                "change [OPTIONS] FILE|FOLDER|-...",
                QT_TRANSLATE_NOOP(
                    "CliOptions",
                    "Changes the fields of the files given; folders are walked with their\n"
                    "sub-folders; - reads paths from standard input, NUL- or newline-separated.\n"
                    "An option given an empty text writes an empty value.")};
        case CliOptions::Command::Export:
            return {"export [OPTIONS] FILE|FOLDER|-...",
                    QT_TRANSLATE_NOOP(
                        "CliOptions",
                        "Prints one CSV row per file: SourceFile,Title,Subject,Author,Keywords,\n"
                        "Creator,Producer,CreateDate,ModifyDate (RFC 4180, UTF-8).")};
        default:
            return {
                "import [OPTIONS] SHEET.csv",
                QT_TRANSLATE_NOOP(
                    "CliOptions",
                    "Changes each row's SourceFile: an empty cell leaves the field as it is, a\n"
                    "cell holding only - empties it, one saying what the file holds changes\n"
                    "nothing. ExifTool's PDF: and XMP: columns are read; others are ignored.")};
    }
}

int positiveNumber(const QString& text, const QString& option) {
    bool ok = false;
    const int n = text.toInt(&ok);
    if (!ok || n < 1) {
        throw CliUsageError(QCoreApplication::translate(
                                "CliOptions", "--%1 wants a whole number of at least 1, not \"%2\"")
                                .arg(option, text));
    }
    return n;
}

}  // namespace

QString PdfDateFor(const QString& typed, const QString& what) {
    // One instant for "now" and "today" in the whole run.
    static const TypedDate reader(QDateTime::currentDateTime());
    const TypedDate::Reading reading = reader.read(typed);
    if (!reading.ok()) {
        throw CliUsageError(what + QStringLiteral(": ") + reading.problem);
    }
    return reading.pdfDate;
}

CliOptions CliOptions::parse(const QStringList& arguments) {
    CliOptions options;
    const QString first = arguments.value(1);
    if (first.isEmpty() || first == QLatin1String("--help") || first == QLatin1String("-h") ||
        first == QLatin1String("help")) {
        if (first.isEmpty()) {
            throw CliUsageError(shown(kOverview) + shown(kExitStatus));
        }
        options.helpText = shown(kOverview) + shown(kExitStatus);
        return options;
    }
    if (first == QLatin1String("--version") || first == QLatin1String("-v")) {
        options.command = Command::Version;
        return options;
    }
    static const QMap<QString, Command> commands = {{QStringLiteral("show"), Command::Show},
                                                    {QStringLiteral("change"), Command::Change},
                                                    {QStringLiteral("export"), Command::Export},
                                                    {QStringLiteral("import"), Command::Import}};
    if (!commands.contains(first)) {
        throw CliUsageError(
            QCoreApplication::translate("CliOptions",
                                        "unknown command \"%1\"; quillset-cli --help lists them")
                .arg(first));
    }
    options.command = commands.value(first);
    const Command command = options.command;

    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(
        {QStringLiteral("h"), QStringLiteral("help")},
        QCoreApplication::translate("CliOptions", "Describes this command."));
    const QCommandLineOption json(
        QStringLiteral("json"),
        command == Command::Show
            ? QCoreApplication::translate("CliOptions", "One JSON object per file.")
            : QCoreApplication::translate("CliOptions", "A JSON report instead of the summary."));
    const QCommandLineOption passwordFile(
        QStringLiteral("password-file"),
        QCoreApplication::translate("CliOptions",
                                    "The password for encrypted files: the file's first line."),
        QStringLiteral("FILE"));
    const QCommandLineOption askPassword(
        QStringLiteral("ask-password"),
        QCoreApplication::translate("CliOptions",
                                    "Asks for the password on the terminal, without echo."));
    const QCommandLineOption extension(
        QStringLiteral("ext"),
        QCoreApplication::translate(
            "CliOptions",
            "The extension of the files taken from folders (default pdf; * for every "
            "file)."),
        QStringLiteral("EXT"), QStringLiteral("pdf"));
    const QCommandLineOption dryRun(
        QStringLiteral("dry-run"),
        QCoreApplication::translate("CliOptions",
                                    "Prints each field's old and new value; changes nothing."));
    const QCommandLineOption jobs(
        QStringLiteral("jobs"),
        QCoreApplication::translate(
            "CliOptions",
            "At most N files at once (default: twice the number of cores; one per "
            "core for a toolkit other than Quillset's own)."),
        QStringLiteral("N"));
    const QCommandLineOption titleFromName(
        QStringLiteral("title-from-name"),
        QCoreApplication::translate("CliOptions",
                                    "The title becomes the file's name without its extension."));
    const QCommandLineOption removeOther(
        QStringLiteral("remove-other-metadata"),
        QCoreApplication::translate(
            "CliOptions",
            "Also removes, for good, every XMP packet, application data, document-"
            "information keys other than the eight and comment authors."));
    QList<QCommandLineOption> fieldOptions;
    for (std::size_t k = 0; k < kFieldOptions.size(); ++k) {
        fieldOptions << QCommandLineOption(
            QLatin1String(kFieldOptions[k].name),
            QCoreApplication::translate("CliOptions", "Sets the %1%2.")
                .arg(shown(kFieldOptions[k].what),
                     k >= 6 ? QCoreApplication::translate(
                                  "CliOptions",
                                  " (a PDF date, ISO 8601, ExifTool's YYYY:MM:DD "
                                  "HH:MM:SS, the locale's date, now)")
                            : QString()),
            QStringLiteral("TEXT"));
    }

    parser.addOption(help);
    parser.addOption(json);
    parser.addOption(passwordFile);
    parser.addOption(askPassword);
    if (command == Command::Change) {
        parser.addOptions(fieldOptions);
        parser.addOption(titleFromName);
        parser.addOption(removeOther);
    }
    if (command == Command::Change || command == Command::Export) {
        parser.addOption(extension);
    }
    if (command == Command::Change || command == Command::Import) {
        parser.addOption(dryRun);
        parser.addOption(jobs);
    }
    const Described described = describe(command);
    parser.setApplicationDescription(shown(described.summary));
    parser.addPositionalArgument(
        command == Command::Import ? QStringLiteral("SHEET") : QStringLiteral("FILES"), QString(),
        QString::fromLatin1(described.syntax));

    QStringList rest = arguments.mid(2);
    rest.prepend(QStringLiteral("quillset-cli ") + first);
    if (!parser.parse(rest)) {
        throw CliUsageError(parser.errorText());
    }
    if (parser.isSet(help)) {
        options.command = Command::Help;
        options.helpText = QStringLiteral("Usage: quillset-cli ") +
                           QString::fromLatin1(described.syntax) + QStringLiteral("\n") +
                           parser.helpText().section(QLatin1Char('\n'), 1) + shown(kExitStatus);
        return options;
    }
    options.inputs = parser.positionalArguments();
    options.json = parser.isSet(json);
    options.askPassword = parser.isSet(askPassword);
    options.passwordFile = parser.value(passwordFile);
    if (parser.isSet(passwordFile) && options.passwordFile.isEmpty()) {
        throw CliUsageError(
            QCoreApplication::translate("CliOptions", "--password-file wants a file name"));
    }
    if (options.askPassword && parser.isSet(passwordFile)) {
        throw CliUsageError(QCoreApplication::translate(
            "CliOptions", "--password-file and --ask-password exclude each other"));
    }
    if (command == Command::Change || command == Command::Export) {
        options.extension = parser.value(extension);
        if (options.extension.isEmpty() || options.extension.contains(QLatin1Char('/'))) {
            throw CliUsageError(QCoreApplication::translate(
                "CliOptions", "--ext wants an extension such as pdf, or *"));
        }
    }
    if (command == Command::Change || command == Command::Import) {
        options.dryRun = parser.isSet(dryRun);
        options.jobs =
            parser.isSet(jobs) ? positiveNumber(parser.value(jobs), QStringLiteral("jobs")) : 0;
    }
    if (command == Command::Change) {
        options.choices.removeOtherMetadata = parser.isSet(removeOther);
        bool any = parser.isSet(titleFromName) || options.choices.removeOtherMetadata;
        options.choices.titleFromFileName = parser.isSet(titleFromName);
        for (int k = 0; k < FieldChoices::kFieldCount; ++k) {
            const auto at = static_cast<std::size_t>(k);
            if (parser.isSet(fieldOptions[k])) {
                QString value = parser.value(fieldOptions[k]);
                if (k >= 6 && !value.isEmpty()) {
                    value = PdfDateFor(value,
                                       QLatin1String("--") + QLatin1String(kFieldOptions[at].name));
                }
                options.choices.fields[at] = {true, value};
                any = true;
            }
        }
        if (!any) {
            throw CliUsageError(
                QCoreApplication::translate("CliOptions",
                                            "no field to change: give at least one of --title, "
                                            "--subject, --author, --keywords, --creator, "
                                            "--producer, --created, --modified, "
                                            "--title-from-name"));
        }
    }
    if (options.inputs.isEmpty()) {
        throw CliUsageError(command == Command::Import
                                ? QCoreApplication::translate("CliOptions", "no sheet given")
                                : QCoreApplication::translate("CliOptions", "no file given"));
    }
    if (command == Command::Import && options.inputs.size() != 1) {
        throw CliUsageError(QCoreApplication::translate("CliOptions", "import reads one sheet"));
    }
    return options;
}
