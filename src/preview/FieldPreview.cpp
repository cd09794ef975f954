// SPDX-License-Identifier: GPL-3.0-or-later
#include "FieldPreview.h"

#include "Dialogs.h"
#include "FileList.h"
#include "HandedFile.h"
#include "PathHelpers.h"
#include "ProgramFolder.h"
#include "RunAndWait.h"
#include "ShellFolder.h"
#include "ToolkitContract.h"
#include "TypedDate.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QScopeGuard>
#include <QThread>
#include <QTreeWidget>

#include <memory>
#include <optional>

namespace {

struct ShellLabel {
    const char* columnTitle;
    const char* label;
};

const ShellLabel kShellLabels[] = {
    {"Subject", "Subject: "},
    {"Keywords", "Keywords: "},
    {"Date Modified", "Modified Date: "},
    {"Date Created", "Created Date: "},
};

// In the user's language when shown: the translation is installed after these are made.
const char* const kGone =
    QT_TRANSLATE_NOOP("FieldPreview", "Gone: the file was deleted or moved since it was listed");
const char* const kLockedTickOption = QT_TRANSLATE_NOOP(
    "FieldPreview", "Password protected: tick the password option and click again");
const char* const kLockedClick =
    QT_TRANSLATE_NOOP("FieldPreview", "Password protected: click the file to enter its password");
const char* const kCannotRead = QT_TRANSLATE_NOOP("FieldPreview", "Cannot be read: ");
const char* const kNotADate = QT_TRANSLATE_NOOP("FieldPreview", "not a date: %1");

struct PdfDateRow {
    const char* key;  // in the document information; the dump names the XMP's by it too
    const char* label;
};

const PdfDateRow kPdfDates[] = {
    {"CreationDate", QT_TRANSLATE_NOOP("FieldPreview", "PDF Creation Date")},
    {"ModDate", QT_TRANSLATE_NOOP("FieldPreview", "PDF Modified Date")},
};

QString shown(const char* text) {
    return QCoreApplication::translate("FieldPreview", text);
}

std::optional<QByteArray> readWhole(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        return std::nullopt;
    }
    return bytes;
}

// On the clock the date was written with, its zone named when it has one: the file's own
// words, not this computer's.
QString shownDate(const QDateTime& date) {
    const QString clock = QLocale().toString(date, QLocale::ShortFormat);
    return date.timeSpec() == Qt::LocalTime
               ? clock
               : clock + QLatin1Char(' ') + date.timeZoneAbbreviation();
}

// The PDF's own dates, as the export reads them: the document information, else the catalog's
// XMP, which is then said. The file system's dates beside them are a rewrite's, not the
// document's.
QStringList pdfDateRows(const DumpFields& fields) {
    QStringList rows;
    for (const PdfDateRow& row : kPdfDates) {
        bool fromXmp = false;
        const QString stored =
            StoredField(fields.info, fields.xmp, QLatin1String(row.key), &fromXmp);
        if (stored.isEmpty()) {
            continue;
        }
        const QDateTime date = TypedDate::stored(stored);
        rows << shown(row.label) + QStringLiteral(": ") +
                    (date.isValid() ? shownDate(date) : shown(kNotADate).arg(stored)) +
                    (fromXmp ? QStringLiteral(" (XMP)") : QString());
    }
    return rows;
}

// The dump's rows, a field only the XMP holds (PDF/A-4 keeps them there) among them, said so.
QStringList fieldRows(const QByteArray& dump, const DumpFields& fields) {
    QStringList rows = ParseDump(dump);
    for (const char* key : {"Creator", "Producer", "Title", "Author"}) {
        bool fromXmp = false;
        const QString stored = StoredField(fields.info, fields.xmp, QLatin1String(key), &fromXmp);
        if (fromXmp) {
            const QString label = QLatin1String(key) + QStringLiteral(": ");
            rows.removeAll(label);
            rows << label + stored + QStringLiteral(" (XMP)");
        }
    }
    return rows;
}

// The document information for the file browser's rows, a field only the XMP holds as well.
QMap<QString, QString> storedFields(const DumpFields& fields) {
    QMap<QString, QString> stored = fields.info;
    for (auto it = fields.xmp.cbegin(); it != fields.xmp.cend(); ++it) {
        stored[it.key()] = StoredField(fields.info, fields.xmp, it.key());
    }
    return stored;
}

// The file browser's rows, read on a worker thread while the window is served, as during the
// toolkit's run: a folder of many files takes a while to list.
QStringList shellRowsServed(const QString& file, const QMap<QString, QString>& pdfInfo) {
    QStringList rows;
    const std::unique_ptr<QThread> worker(
        QThread::create([&rows, file, pdfInfo] { rows = FieldPreview::ShellRows(file, pdfInfo); }));
    QEventLoop loop;
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    if (!worker->isRunning() && !worker->isFinished()) {
        return FieldPreview::ShellRows(file, pdfInfo);  // no thread to be had: read them here
    }
    // Quits once the worker has emitted finished (its end is then a moment away), or at once
    // when the program is quitting.
    loop.exec();
    worker->wait();
    return rows;
}

// The toolkit's dump of a file; nothing when it gave none, with why in `reason`.
std::optional<QByteArray> dumpOf(const QString& file, const QString& password, QString& reason,
                                 bool& needsPassword) {
    const QString dumpFile = DumpFilePath();
    DeleteFileQuietly(dumpFile);  // one left by an interrupted run is no file's fields
    const HandedFile input(file);
    ToolkitCall call = DumpCommand(ProgramFolder::path(), input.toolkitInput(), dumpFile, password);
    call.commandLine += QStringLiteral(" show_xmp");  // for the PDF's dates kept only there
    QByteArray errors;
    const int exitCode =
        RunAndWait(call.commandLine, kStyleHidden, call.input, &errors, input.descriptor());
    std::optional<QByteArray> dump = exitCode == 0 ? readWhole(dumpFile) : std::nullopt;
    DeleteFileQuietly(dumpFile);
    needsPassword = exitCode != 0 && NeedsPassword(errors);
    reason = exitCode == 0 ? QStringLiteral("the toolkit's dump could not be read")
                           : WithoutPath(WithoutPath(ToolkitFailure(exitCode, errors), file),
                                         input.toolkitInput());
    return dump;
}

// Our toolkit's findings of what else the file carries, after a run of its own: they take
// longer than the fields, which are on screen meanwhile. Nothing from a toolkit without them.
QStringList hiddenRowsServed(const QString& file, const QString& password) {
    const QString dumpFile = DumpFilePath();
    const HandedFile input(file);
    ToolkitCall call = DumpCommand(ProgramFolder::path(), input.toolkitInput(), dumpFile, password);
    call.commandLine += QStringLiteral(" show_hidden");
    RunAndWait(call.commandLine, kStyleHidden, call.input, nullptr, input.descriptor());
    if (!FileExists(dumpFile)) {
        return {};
    }
    const std::optional<QByteArray> dump = readWhole(dumpFile);
    DeleteFileQuietly(dumpFile);
    return dump ? ParseHiddenMetadata(*dump) : QStringList();
}

}  // namespace

FieldPreview::FieldPreview(FileList& files, QTreeWidget* preview, QWidget* window,
                           bool passwordOption)
    : files_(files), preview_(preview), window_(window), passwordOption_(passwordOption) {}

void FieldPreview::click() {
    show(true);
}

void FieldPreview::follow() {
    show(false);
}

void FieldPreview::show(bool mayAsk) {
    mayAsk_ = mayAsk;
    if (running_) {
        again_ = true;
        return;
    }
    running_ = true;
    bool hourglass = false;
    const auto done = qScopeGuard([&] {
        running_ = false;
        again_ = false;
        if (hourglass && window_) {
            window_->unsetCursor();
        }
    });
    do {
        again_ = false;
        if (!preview_ || !window_) {
            return;
        }
        preview_->clear();
        if (files_.count() == 0) {
            continue;  // nothing to show, and no toolkit run
        }
        if (!hourglass) {
            window_->setCursor(Qt::WaitCursor);
            hourglass = true;
        }
        showOnce();
    } while (again_);
}

void FieldPreview::showOnce() {
    const bool mayAsk = mayAsk_;
    QString file;
    try {
        file = files_.currentText();
    } catch (...) {
        return;  // a click beside the rows selects nothing: the preview stays empty
    }
    if (!FileExists(file)) {
        addRows({shown(kGone)});
        return;
    }
    QString password;
    std::optional<QByteArray> dump;
    QString why;
    for (;;) {
        bool needsPassword = false;
        dump = dumpOf(file, password, why, needsPassword);
        // Clicked again meanwhile (made anew), or the file left the list.
        if (again_ || !preview_ || !window_ || !stillShowing(file)) {
            return;
        }
        if (dump) {
            break;
        }
        if (!needsPassword) {
            why = shown(kCannotRead) + why;
            break;
        }
        why = shown(passwordOption_ ? kLockedClick : kLockedTickOption);
        if (!mayAsk || !passwordOption_ || !password.isEmpty()) {
            break;
        }
        password = Dialogs::filePassword(window_, file);
        if (again_ || !preview_ || !window_ || !stillShowing(file)) {
            return;
        }
        if (password.isEmpty()) {
            break;
        }
    }
    preview_->clear();  // rows added meanwhile by something else must not mix with ours
    if (!dump) {
        addRows({why});
        return;
    }
    const DumpFields fields = ParseFieldDump(*dump);
    addRows(fieldRows(*dump, fields));
    const QStringList shellRows = shellRowsServed(file, storedFields(fields));
    if (!keptAfterWait(file)) {
        return;
    }
    addRows(shellRows);
    addRows(pdfDateRows(fields));
    const QStringList hiddenRows = hiddenRowsServed(file, password);
    if (!keptAfterWait(file)) {
        return;
    }
    addRows(hiddenRows);
}

bool FieldPreview::keptAfterWait(const QString& file) {
    if (!preview_ || !window_) {
        return false;
    }
    // A newer click's rows never follow this file's, and a file that left the list meanwhile
    // shows nothing.
    if (again_ || !stillShowing(file)) {
        preview_->clear();
        return false;
    }
    return true;
}

bool FieldPreview::stillShowing(const QString& file) {
    if (files_.count() == 0) {
        return false;  // the list was emptied during a wait
    }
    QString selected;
    try {
        selected = files_.currentText();
    } catch (...) {
    }
    if (selected != file) {
        again_ = true;  // the selection moved during the wait: show the row selected now
        return false;
    }
    return true;
}

void FieldPreview::addRows(const QStringList& rows) {
    for (const QString& row : rows) {
        auto* item = new QTreeWidgetItem(preview_.data());
        item->setText(0, row);
        item->setToolTip(0, row);  // whole, wherever the list wraps it
    }
}

QString FieldPreview::FolderOf(const QString& path) {
    const qsizetype last = path.lastIndexOf(NativeSeparator());
    return last < 0 ? QString() : path.left(last + 1).trimmed();
}

QStringList FieldPreview::ShellRows(const QString& file, const QMap<QString, QString>& pdfInfo) {
    const std::optional<ShellFolder> folder = ShellFolder::open(FolderOf(file));
    if (!folder) {
        return {};
    }
    const QString name = FileNameOf(file);
    const QString wanted = name.toLower();
    QList<const ShellItem*> matches;
    for (const ShellItem& item : folder->items()) {
        if (item.name().toLower() == wanted) {
            matches.append(&item);
        }
    }
    // Names ignore case, but a folder here may hold a.pdf and A.PDF side by side: then the
    // exact name is the file, and only its details are shown.
    if (matches.size() > 1) {
        for (const ShellItem* item : std::as_const(matches)) {
            if (item->name() == name) {
                matches = {item};
                break;
            }
        }
    }
    QStringList rows;
    for (const ShellItem* item : std::as_const(matches)) {
        item->setPdfInfo(pdfInfo);
        for (int column = 0; column < ShellFolder::kColumnCount; ++column) {
            const QString text = ShellFolder::detailsOf(*item, column);
            if (text.isEmpty()) {
                continue;
            }
            const QString title = ShellFolder::columnTitle(column);
            for (const ShellLabel& shell : kShellLabels) {
                if (title == QLatin1String(shell.columnTitle)) {
                    rows << QLatin1String(shell.label) +
                                text;  // as the dump's rows: the PDF's own keys
                    break;
                }
            }
        }
    }
    return rows;
}
