// SPDX-License-Identifier: GPL-3.0-or-later
#include "Cli.h"

#include "BatchChange.h"
#include "CsvTable.h"
#include "EndSignals.h"
#include "FolderWalk.h"
#include "KilledRuns.h"
#include "PasswordReader.h"
#include "PathHelpers.h"
#include "PdfDate.h"
#include "PdfFields.h"
#include "ProgramFolder.h"
#include "ToolkitContract.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <optional>

namespace {

// ExifTool's names for our fields, in field order.
const QStringList kColumns = {QStringLiteral("Title"),      QStringLiteral("Subject"),
                              QStringLiteral("Author"),     QStringLiteral("Keywords"),
                              QStringLiteral("Creator"),    QStringLiteral("Producer"),
                              QStringLiteral("CreateDate"), QStringLiteral("ModifyDate")};

// The columns of ExifTool's sheets that import applies to each field, in field order: its tag
// names plain and with their groups (-G, -G1). The document-information ones come first and
// win; the XMP ones apply when those are empty.
struct SheetColumns {
    // Document-information tag names. In each row they are searched before the XMP names, and the
    // first filled cell among them sets the field.
    QStringList info;
    QStringList xmp;
};
// Indexed by field number k, so it must keep the same field order as kColumns. importSheet treats
// k of 6 and above as dates, which here are CreateDate and ModifyDate.
const SheetColumns kSheetColumns[] = {
    {{"Title", "PDF:Title"}, {"XMP:Title", "XMP-dc:Title"}},
    {{"Subject", "PDF:Subject"}, {"XMP:Description", "XMP-dc:Description"}},
    {{"Author", "PDF:Author"}, {"XMP:Creator", "XMP-dc:Creator"}},
    {{"Keywords", "PDF:Keywords"},
     {"XMP:Keywords", "XMP-pdf:Keywords", "XMP:Subject", "XMP-dc:Subject"}},
    {{"Creator", "PDF:Creator"}, {"XMP:CreatorTool", "XMP-xmp:CreatorTool"}},
    {{"Producer", "PDF:Producer"}, {"XMP:Producer", "XMP-pdf:Producer"}},
    {{"CreateDate", "PDF:CreateDate"}, {"XMP:CreateDate", "XMP-xmp:CreateDate"}},
    {{"ModifyDate", "PDF:ModifyDate"}, {"XMP:ModifyDate", "XMP-xmp:ModifyDate"}},
};

// A name that is not UTF-8 goes out as its bytes, as the file system gave them.
void write(QFile* file, const QString& text) {
    // Flushed after every write so each message or progress redraw reaches the stream at once
    // instead of waiting in the QFile buffer.
    file->write(NameToBytes(text));
    file->flush();
}

// Whether a sheet's cell says what the file holds: the same text or instant, or, for a cell of
// no zone, the same clock (ExifTool shows a zone it cannot read, "-0800", as none).
bool sheetKeeps(const QString& key, const QString& cell, const QString& stored) {
    // Text that SameFieldValue already judges equal for this key keeps the field without parsing
    // any date.
    if (SameFieldValue(key, cell, stored)) {
        return true;
    }
    // Both sides are parsed as PDF dates. The clock fallback applies only to date keys, needs both
    // to parse, and only when the cell carries no zone. The stored date's zone is then not
    // compared.
    const std::optional<PdfDate> shown = PdfDate::read(cell.toStdString());
    const std::optional<PdfDate> held = PdfDate::read(stored.toStdString());
    return key.endsWith(QLatin1String("Date")) && shown && held && !shown->hasZone() &&
           shown->sameClock(*held);
}

// The one-line progress bar on a terminal: "[  120/5000]  2%  ETA 0:21  path".
class Progress {
public:
    // The bar is drawn only when stderr is a terminal; when it is piped or redirected, done() just
    // counts.
    Progress(QFile* err, int total) : err_(err), total_(total), shown_(::isatty(STDERR_FILENO)) {
        clock_.start();
    }
    // Erases the last drawn line with a carriage return and erase-to-end-of-line, so the summary
    // that follows starts on a clean line.
    ~Progress() {
        if (shown_ && drawn_) {
            write(err_, QStringLiteral("\r\033[K"));
        }
    }

    void done(const QString& path) {
        ++done_;
        // Redraws at most once every 100 ms, but always for the last file, so the bar ends at the
        // full total.
        if (!shown_ || (clock_.elapsed() - last_ < 100 && done_ < total_)) {
            return;
        }
        last_ = clock_.elapsed();
        // Remaining seconds come from the average time per finished file. For example, 120 of 5000
        // done after 12000 ms gives 12000*4880/120/1000 = 488 s, shown as 8:08.
        const qint64 left = clock_.elapsed() * (total_ - done_) / qMax(done_, 1) / 1000;
        // The done count is padded to the width of the total so the line keeps its length. A total
        // of 5000 gives 4 digits, so 120 is shown as " 120".
        const int digits = static_cast<int>(QString::number(total_).size());
        QString line = QStringLiteral("[%1/%2] %3%  ETA %4:%5  ")
                           .arg(done_, digits)
                           .arg(total_)
                           .arg(done_ * 100 / qMax(total_, 1), 3)
                           .arg(left / 60)
                           .arg(left % 60, 2, 10, QLatin1Char('0'));
        struct winsize size {};
        // Terminal columns come from the TIOCGWINSZ ioctl. If that fails or reports zero columns,
        // 80 is assumed.
        const int width =
            ::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 ? size.ws_col : 80;
        // One column is kept free so the line stays short of the right edge. A path that does not
        // fit keeps its right end behind an ellipsis: room 20 keeps the last 19 characters. room
        // can go negative, and qMax then keeps the count at zero.
        const qsizetype room = width - 1 - line.size();
        const QString name = TerminalText::shellEscaped(path);
        line += name.size() <= room
                    ? name
                    : QStringLiteral("…") + name.right(qMax<qsizetype>(room - 1, 0));
        write(err_, QStringLiteral("\r\033[K") + line);
        drawn_ = true;
    }

private:
    QFile* err_;
    int total_;
    bool shown_;
    bool drawn_ = false;
    int done_ = 0;
    // Starts a second in the past so the very first done() passes the 100 ms check.
    qint64 last_ = -1000;
    QElapsedTimer clock_;
};

// A key absent from the map becomes JSON null, so an absent field is told apart from an empty one.
QJsonValue textOrNull(const QMap<QString, QString>& values, const QString& key) {
    return values.contains(key) ? QJsonValue(values.value(key)) : QJsonValue(QJsonValue::Null);
}

}  // namespace

// stdout and stderr are wrapped in QFiles so all output goes through write(). outText_ and
// errText_ are each built from their own stream's descriptor.
Cli::Cli(CliOptions options)
    : options_(std::move(options)),
      out_(new QFile),
      err_(new QFile),
      outText_(STDOUT_FILENO),
      errText_(STDERR_FILENO) {
    out_->open(stdout, QIODevice::WriteOnly);
    err_->open(stderr, QIODevice::WriteOnly);
}

// The two QFiles are created in the constructor and owned here.
Cli::~Cli() {
    delete out_;
    delete err_;
}

// Writes one line per failure to stderr, shaped "path: reason", with the path passed through
// errText_.name and the reason through errText_.text.
void Cli::tellFailure(const QString& path, const QString& reason) {
    write(err_,
          errText_.name(path) + QStringLiteral(": ") + errText_.text(reason) + QLatin1Char('\n'));
}

// Exit codes: the commands give 0 on success and 1 when some file failed or was not begun. 2 is
// reached only if the command matches no case.
int Cli::run() {
    switch (options_.command) {
        case CliOptions::Command::Help:
            write(out_, options_.helpText);
            return 0;
        case CliOptions::Command::Version:
            write(out_, QStringLiteral("quillset-cli %1\n").arg(QStringLiteral(QUILLSET_VERSION)));
            return 0;
        case CliOptions::Command::Show:
            return show();
        case CliOptions::Command::Change:
            return change();
        case CliOptions::Command::Export:
            return exportSheet();
        case CliOptions::Command::Import:
            return importSheet();
    }
    return 2;
}

QStringList Cli::expandInputs(const QStringList& inputs) {
    QStringList given;
    for (const QString& input : inputs) {
        // Only a lone "-" reads names from stdin; any other argument is kept as given.
        if (input != QLatin1String("-")) {
            given << input;
            continue;
        }
        QFile in;
        in.open(stdin, QIODevice::ReadOnly);
        const QByteArray list = in.readAll();
        // Names are bytes: NUL ends them when there is one, else each line is one.
        for (const QByteArray& name : list.split(list.contains('\0') ? '\0' : '\n')) {
            if (!name.isEmpty()) {
                given << NameFromBytes(name);
            }
        }
    }
    // An extension of "*" takes every file; otherwise "pdf", for example, gives the pattern
    // "*.pdf".
    const QString pattern = options_.extension == QLatin1String("*")
                                ? QStringLiteral("*")
                                : QStringLiteral("*.") + options_.extension;
    QStringList files;
    for (const QString& path : given) {
        struct stat st {};
        // Anything stat cannot read, or that is not a directory, stays in the list as a file path.
        if (::stat(NameToBytes(path).constData(), &st) != 0 || !S_ISDIR(st.st_mode)) {
            files << path;
            continue;
        }
        // Walked as the folder button walks, level by level, names beginning with "~" left out.
        QStringList folders = {WithTrailingSeparator(path)};
        CollectSubFolders(folders, true);
        for (const QString& folder : folders) {
            for (const QString& name : ListFolderFiles(folder, pattern)) {
                if (!name.startsWith(QLatin1Char('~'))) {
                    files << folder + name;
                }
            }
        }
    }
    return files;
}

// The password is read at most once and cached in password_. When neither a file nor a prompt was
// asked for, an empty string is cached, so later calls do not ask again.
QString Cli::password() {
    if (password_) {
        return *password_;
    }
    // A password file takes precedence over asking on the terminal.
    password_ = !options_.passwordFile.isEmpty() ? PasswordReader::fromFile(options_.passwordFile)
                : options_.askPassword           ? PasswordReader::fromTerminal()
                                                 : QString();
    return *password_;
}

// Lists every file, even after a failure, and returns 1 if any file could not be read.
int Cli::show() {
    const QStringList files = expandInputs(options_.inputs);
    const QString pass = password();
    bool allRead = true;
    for (const QString& path : files) {
        QString error;
        const PdfFields fields = PdfFields::read(path, pass, true, &error);
        const QMap<QString, QString> differ = fields.xmpDifferences();
        QMap<QString, QString> shown;  // the eight as stored, a field only XMP holds said so
        QStringList fromXmp;
        for (const QString& key : PdfFields::keys()) {
            bool xmpOnly = false;
            // StoredField gives the value as stored and sets xmpOnly when only XMP holds it. Such
            // keys are marked "(XMP)" in text and listed under FromXmp in JSON.
            shown.insert(key, StoredField(fields.info, fields.xmp, key, &xmpOnly));
            if (xmpOnly) {
                fromXmp << key;
            }
        }
        QStringList hidden = fields.hidden;
        // An XMP value that differs from its field, or is the field, is told once.
        hidden.removeIf([&](const QString& finding) {
            for (const QString& key : differ.keys() + fromXmp) {
                if (finding.startsWith(QStringLiteral("XMP %1: ").arg(PdfFields::xmpName(key)))) {
                    return true;
                }
            }
            return false;
        });
        // JSON mode writes one compact object per file on its own line. An unreadable file gets
        // only SourceFile and error.
        if (options_.json) {
            QJsonObject object{{QStringLiteral("SourceFile"), NameSpelled(path)}};
            if (!error.isEmpty()) {
                object.insert(QStringLiteral("error"), error);
            } else {
                for (const QString& key : PdfFields::keys()) {
                    // A field taken from XMP shows that value; otherwise it shows the information
                    // value, or null when absent.
                    object.insert(key, fromXmp.contains(key) ? QJsonValue(shown.value(key))
                                                             : textOrNull(fields.info, key));
                }
                object.insert(QStringLiteral("FromXmp"), QJsonArray::fromStringList(fromXmp));
                QJsonObject xmp;
                for (auto it = differ.cbegin(); it != differ.cend(); ++it) {
                    xmp.insert(PdfFields::xmpName(it.key()), it.value());
                }
                object.insert(QStringLiteral("XmpDiffers"), xmp);
                object.insert(QStringLiteral("Hidden"), QJsonArray::fromStringList(hidden));
            }
            write(out_, QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)) +
                            QLatin1Char('\n'));
        } else if (!error.isEmpty()) {
            // In text mode an unreadable file goes only to stderr; nothing is printed for it on
            // stdout.
            tellFailure(path, error);
        } else {
            QString text = outText_.name(path) + QLatin1Char('\n');
            for (const QString& key : PdfFields::keys()) {
                text += QStringLiteral("  %1: %2\n")
                            .arg(key,
                                 fromXmp.contains(key)
                                     ? outText_.text(shown.value(key)) + QStringLiteral(" (XMP)")
                                 : fields.info.contains(key) ? outText_.text(fields.info.value(key))
                                                             : QStringLiteral("(none)"));
            }
            for (auto it = differ.cbegin(); it != differ.cend(); ++it) {
                text += QStringLiteral("  XMP %1 differs: %2\n")
                            .arg(PdfFields::xmpName(it.key()), outText_.text(it.value()));
            }
            for (const QString& finding : hidden) {
                text += QStringLiteral("  ") + outText_.text(finding) + QLatin1Char('\n');
            }
            write(out_, text);
        }
        allRead = allRead && error.isEmpty();
    }
    return allRead ? 0 : 1;
}

// Every expanded input gets the same choices from the options.
int Cli::change() {
    QList<Planned> planned;
    for (const QString& path : expandInputs(options_.inputs)) {
        planned.append({path, options_.choices});
    }
    return runPlanned(planned);
}

// Writes the header first, then one CSV row per readable file. Unreadable files are reported on
// stderr, left out of the sheet, and make the exit code 1.
int Cli::exportSheet() {
    const QStringList files = expandInputs(options_.inputs);
    const QString pass = password();
    write(out_,
          QString::fromUtf8(CsvTable::line(QStringList{QStringLiteral("SourceFile")} + kColumns)));
    bool allRead = true;
    QByteArray rows;
    for (const QString& path : files) {
        QString error;
        const PdfFields fields = PdfFields::read(path, pass, false, &error);
        if (!error.isEmpty()) {
            tellFailure(path, error);
            allRead = false;
            continue;
        }
        // The path fills the SourceFile cell, the column importSheet requires.
        QStringList row = {path};
        for (const QString& key : PdfFields::keys()) {
            row << fields.shown(key);
        }
        rows += CsvTable::line(row);
        // Rows are buffered and written whenever the buffer passes 64 KiB (1 << 16 bytes).
        // std::exchange hands the buffer over and leaves it empty.
        if (rows.size() > 1 << 16) {
            out_->write(std::exchange(rows, {}));
        }
    }
    // Writes whatever is left below the threshold.
    out_->write(rows);
    out_->flush();
    return allRead ? 0 : 1;
}

// Reads a CSV in the export layout, from a file or from stdin for "-", and turns each row into a
// Planned. A broken sheet, a missing header column or a row without SourceFile throws
// CliUsageError before runPlanned is reached.
int Cli::importSheet() {
    const QString sheet = options_.inputs.first();
    QFile file;
    // The comma operator sets the file name and then opens it.
    const bool opened = sheet == QLatin1String("-")
                            ? file.open(stdin, QIODevice::ReadOnly)
                            : (file.setFileName(sheet), file.open(QIODevice::ReadOnly));
    if (!opened) {
        throw CliUsageError(sheet + QStringLiteral(": ") + file.errorString());
    }
    QList<QStringList> rows;
    try {
        rows = CsvTable::read(file.readAll());
    } catch (const std::runtime_error& broken) {
        throw CliUsageError(sheet + QStringLiteral(": ") + QString::fromUtf8(broken.what()));
    }
    // An empty sheet gives an empty header through rows.value(0), which then fails the SourceFile
    // check.
    const QStringList header = rows.value(0);
    const qsizetype source = header.indexOf(QStringLiteral("SourceFile"));
    if (source < 0) {
        throw CliUsageError(sheet + QCoreApplication::translate("Cli", ": no SourceFile column"));
    }
    QStringList ignored;
    bool applicable = false;
    // A header is known if it is SourceFile or any name in kSheetColumns. At least one known
    // column other than SourceFile must exist, and unknown ones are named once on stderr.
    for (const QString& name : header) {
        bool known = name == QLatin1String("SourceFile");
        for (const SheetColumns& columns : kSheetColumns) {
            known = known || columns.info.contains(name) || columns.xmp.contains(name);
        }
        applicable = applicable || (known && name != QLatin1String("SourceFile"));
        if (!known) {
            ignored << name;
        }
    }
    if (!applicable) {
        throw CliUsageError(sheet + QStringLiteral(": no column of a field to change (") +
                            kColumns.join(QStringLiteral(", ")) + QLatin1Char(')'));
    }
    if (!ignored.isEmpty()) {
        write(err_, QCoreApplication::translate("Cli", "quillset-cli: columns ignored: ") +
                        errText_.text(ignored.join(QStringLiteral(", "))) + QLatin1Char('\n'));
    }
    const QString pass = password();
    QList<Planned> planned;
    // Row 0 is the header. Messages count rows from 1 as a spreadsheet does, so rows[1] is
    // reported as "row 2".
    for (qsizetype r = 1; r < rows.size(); ++r) {
        const QStringList& row = rows[r];
        if (row.size() == 1 && row[0].isEmpty()) {
            continue;  // a blank line
        }
        // Starts as nothing to do; any cell that changes a field clears nothingToDo.
        Planned plan{row.value(source), {}, true};
        if (plan.path.isEmpty()) {
            throw CliUsageError(QCoreApplication::translate("Cli", "%1: row %2 has no SourceFile")
                                    .arg(sheet)
                                    .arg(r + 1));
        }
        // The file as it is, read once a cell asks for a comparison; unreadable, every cell is
        // a change and the run says why the file was not changed.
        std::optional<PdfFields> now;
        const auto current = [&]() -> const PdfFields& {
            if (!now) {
                QString error;
                now = PdfFields::read(plan.path, pass, false, &error);
            }
            return *now;
        };
        for (int k = 0; k < FieldChoices::kFieldCount; ++k) {
            const QString& key = PdfFields::keys()[k];
            // The first filled cell of the document-information columns, else of the XMP ones.
            QString column, cell, xmpColumn, xmpCell;
            // Information names are scanned before XMP names, and within each kind the first
            // non-empty cell wins. With both Title and PDF:Title filled, for example, Title is
            // used.
            for (const QString& name : kSheetColumns[k].info + kSheetColumns[k].xmp) {
                const qsizetype at = header.indexOf(name);
                // Only SourceFile is a name: a value's stray bytes read as replacement characters.
                const QString value = at < 0 ? QString() : NameShown(row.value(at));
                const bool isXmp = kSheetColumns[k].xmp.contains(name);
                if (!value.isEmpty() && (isXmp ? xmpCell : cell).isEmpty()) {
                    (isXmp ? xmpColumn : column) = name;
                    (isXmp ? xmpCell : cell) = value;
                }
            }
            // With no information cell, the XMP cell and its column take its place. When both are
            // filled and differ, the information cell is applied and a warning names both columns.
            if (cell.isEmpty()) {
                std::swap(cell, xmpCell);
                column = xmpColumn;
            } else if (!xmpCell.isEmpty() && !SameFieldValue(key, cell, xmpCell)) {
                write(err_, QStringLiteral("quillset-cli: %1, row %2: %3 differs from %4, which "
                                           "is applied\n")
                                .arg(errText_.name(sheet))
                                .arg(r + 1)
                                .arg(errText_.text(xmpColumn), errText_.text(column)));
            }
            if (cell.isEmpty()) {
                continue;  // do not change
            }
            const PdfFields& file = current();
            const bool held = file.info.contains(key) || file.xmp.contains(key);
            const QString stored = StoredField(file.info, file.xmp, key);
            // A cell of "-" clears the field. It is skipped when the file holds no value, and
            // otherwise written as an empty value.
            if (cell == QLatin1String("-")) {
                if (!held) {
                    continue;
                }
                cell.clear();
            } else if (held && sheetKeeps(key, cell, stored)) {
                continue;  // as stored, or the same instant; perhaps no date any reader accepts
            } else if (k >= 6) {
                cell = PdfDateFor(cell, QStringLiteral("%1, row %2").arg(column).arg(r + 1));
            }
            // {true, cell} marks field k to be changed to cell.
            plan.choices.fields[static_cast<std::size_t>(k)] = {true, cell};
            plan.nothingToDo = false;
        }
        planned << plan;
    }
    return runPlanned(planned);
}

// Reads each file and prints the planned old -> new value per field; nothing is written, and each
// readable file counts as unchanged. Failures are told after all listings, and in JSON they follow
// the listed files.
int Cli::dryRun(const QList<Planned>& planned) {
    const QString pass = password();
    QList<Outcome> outcomes;
    QJsonArray files;
    for (const Planned& plan : planned) {
        QString error;
        const PdfFields now = PdfFields::read(plan.path, pass, false, &error);
        if (!error.isEmpty()) {
            outcomes.append({plan.path, QStringLiteral("failed"), error});
            continue;
        }
        QString text = outText_.name(plan.path) + QLatin1Char('\n');
        QJsonObject changes;
        // Each pair is a key and the new text the choices give for this path. The old value is
        // empty in text and null in JSON when the file lacks it.
        for (const InfoField& field : plan.choices.infoFields(plan.path)) {
            const QString old = now.info.value(field.first);
            text += QStringLiteral("  %1: \"%2\" -> \"%3\"\n")
                        .arg(field.first, outText_.text(old), outText_.text(field.second));
            changes.insert(field.first,
                           QJsonObject{{QStringLiteral("old"), textOrNull(now.info, field.first)},
                                       {QStringLiteral("new"), field.second}});
        }
        if (options_.json) {
            files.append(QJsonObject{{QStringLiteral("path"), NameSpelled(plan.path)},
                                     {QStringLiteral("status"), QStringLiteral("unchanged")},
                                     {QStringLiteral("fields"), changes}});
        } else if (!plan.nothingToDo) {  // a sheet's row that changes nothing is not listed
            write(out_, text);
        }
        outcomes.append({plan.path, QStringLiteral("unchanged"), QStringLiteral("dry run")});
    }
    int failed = 0;
    for (const Outcome& outcome : outcomes) {
        if (outcome.status == QLatin1String("failed")) {
            ++failed;
            tellFailure(outcome.path, outcome.reason);
            if (options_.json) {
                files.append(QJsonObject{{QStringLiteral("path"), NameSpelled(outcome.path)},
                                         {QStringLiteral("status"), outcome.status},
                                         {QStringLiteral("reason"), outcome.reason}});
            }
        }
    }
    if (options_.json) {
        write(out_, QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("dryRun"), true},
                                                                {QStringLiteral("files"), files}})
                                          .toJson()));
    }
    return failed == 0 ? 0 : 1;
}

// Dry runs leave before KilledRuns::putRight, so they never tidy up after a killed run.
int Cli::runPlanned(const QList<Planned>& planned) {
    if (options_.dryRun) {
        return dryRun(planned);
    }
    // What a run ended by a kill left: a rewrite cut off is completed or named, leftovers go.
    for (const QString& line : KilledRuns::putRight()) {
        write(err_, QStringLiteral("quillset-cli: ") + errText_.text(line) + QLatin1Char('\n'));
    }
    QList<Planned> work;
    QList<Outcome> outcomes;
    // Plans with nothing to do never reach the batch. They are recorded as unchanged with "nothing
    // to change", which report does not treat as a failure.
    for (const Planned& plan : planned) {
        if (plan.nothingToDo) {
            outcomes.append(
                {plan.path, QStringLiteral("unchanged"), QStringLiteral("nothing to change")});
        } else {
            work << plan;
        }
    }
    // withPassword tells the batch whether a password was supplied; the same cached text goes to
    // every file.
    const bool withPassword = !options_.passwordFile.isEmpty() || options_.askPassword;
    const QString pass = password();

    // Progress is held in an optional so reset() can destroy it, and its destructor erases the
    // line.
    std::optional<Progress> progress(std::in_place, err_, static_cast<int>(work.size()));
    // One slot per work item; a slot still empty after the run means that file was never begun.
    QList<std::optional<Outcome>> ended(work.size());
    BatchChange::Hooks hooks;
    // The hooks take i as counting from 1, hence i - 1 into work and ended.
    hooks.path = [&](int i) { return work[i - 1].path; };
    hooks.choices = [&](int i, const QString&) { return work[i - 1].choices; };
    hooks.passwordWanted = [withPassword] { return withPassword; };
    hooks.password = [pass](const QString&) { return pass; };
    // Polled through EndSignalled(), so an end signal makes the batch stop starting files.
    hooks.stopRequested = [] { return EndSignalled(); };
    hooks.begun = [](int, int) {};
    // An empty reason records the file as changed, any other reason as failed. Each end also
    // advances the progress line.
    hooks.ended = [&](int i, const QString& path, const QString& reason) {
        ended[i - 1] = Outcome{
            path, reason.isEmpty() ? QStringLiteral("changed") : QStringLiteral("failed"), reason};
        progress->done(path);
    };
    hooks.fault = [this](int step, const QString& description) {
        write(err_, QStringLiteral("quillset-cli: %1 (step %2)\n")
                        .arg(errText_.text(description))
                        .arg(step));
    };
    QCoreApplication::processEvents();  // an end asked for while the list was read
    BatchChange batch(ProgramFolder::path(), std::move(hooks));
    batch.setJobs(options_.jobs);
    batch.run(static_cast<int>(work.size()));
    // These files are told on stderr in addition to their own outcome.
    for (const NotChanged& file : batch.notCleaned()) {
        tellFailure(file.path, file.reason);  // changed, but something it was asked to remove stays
    }
    for (qsizetype i = 0; i < work.size(); ++i) {
        // Files never begun get NotBegunReason(). report returns 1 for any reason starting with
        // "not begun".
        outcomes.append(ended[i].value_or(
            Outcome{work[i].path, QStringLiteral("unchanged"), NotBegunReason()}));
    }
    progress.reset();  // the line is cleared before the summary
    return report(outcomes);
}

// Counts changed files and tells every other non-"nothing to change" outcome on stderr. With 3
// changed, 1 with nothing to change and 1 failed, the text reads "3 changed, 1 with nothing to
// change, 1 not changed".
int Cli::report(const QList<Outcome>& outcomes) {
    int changed = 0;
    int nothingToChange = 0;
    QJsonArray files;
    for (const Outcome& outcome : outcomes) {
        // The bool adds 1 or 0 to the count.
        const bool ok = outcome.status == QLatin1String("changed");
        changed += ok;
        nothingToChange += outcome.reason == QLatin1String("nothing to change");
        if (!ok && outcome.reason != QLatin1String("nothing to change")) {
            tellFailure(outcome.path, outcome.reason);
        }
        QJsonObject file{{QStringLiteral("path"), NameSpelled(outcome.path)},
                         {QStringLiteral("status"), outcome.status}};
        if (!ok) {
            file.insert(QStringLiteral("reason"), outcome.reason);
        }
        files.append(file);
    }
    // This total includes the nothing-to-change rows; only the text summary takes them out.
    const int notChanged = static_cast<int>(outcomes.size()) - changed;
    if (options_.json) {
        write(out_, QString::fromUtf8(
                        QJsonDocument(QJsonObject{{QStringLiteral("changed"), changed},
                                                  {QStringLiteral("notChanged"), notChanged},
                                                  {QStringLiteral("files"), files}})
                            .toJson()));
    } else if (nothingToChange == 0) {
        write(out_, QCoreApplication::translate("Cli", "%1 changed, %2 not changed\n")
                        .arg(changed)
                        .arg(notChanged));
    } else {
        // Rows already as asked are a success: not counted among the failures.
        write(out_, QCoreApplication::translate("Cli",
                                                "%1 changed, %2 with nothing to change, %3 not "
                                                "changed\n")
                        .arg(changed)
                        .arg(nothingToChange)
                        .arg(notChanged - nothingToChange));
    }
    // Exit is 1 when any file failed or was not begun. Plans with nothing to change keep 0.
    bool allFine = true;
    for (const Outcome& outcome : outcomes) {
        allFine = allFine && outcome.status != QLatin1String("failed") &&
                  !outcome.reason.startsWith(QLatin1String("not begun"));
    }
    return allFine ? 0 : 1;
}
