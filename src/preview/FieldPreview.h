// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <optional>

class FileList;
class QTreeWidget;
class QWidget;

// The preview of the current file's fields, in the list below the file list: the toolkit's
// dump gives Title, Author, Creator and Producer, the file browser's details give Subject,
// Keywords and the file's dates, the dump again the PDF's own dates. A file that cannot be read
// gets one row saying why.
class FieldPreview {
public:
    // `passwordOption`: the main window's password option is ticked.
    FieldPreview(FileList& files, QTreeWidget* preview, QWidget* window, bool passwordOption);

    // A click on the file list; with the password option ticked, a file that needs a
    // password is asked for one. A click while a preview is being made is held off: that
    // preview is then made again for the row current by then.
    void click();
    // The current row moved by a key (or by the program): as a click, but never asking.
    void follow();

    // The folder part of a path, with its final separator ("/docs/a.pdf" gives "/docs/").
    static QString FolderOf(const QString& path);

    // "Subject: ", "Keywords: ", "Modified Date: " and "Created Date: " rows for a file whose
    // document information the toolkit gave as `pdfInfo`, in the file browser's column order;
    // rows without a text are left out.
    static QStringList ShellRows(const QString& file, const QMap<QString, QString>& pdfInfo);

private:
    void show(bool mayAsk);
    void showOnce();
    // The dump's rows; otherwise the one row saying why there are none.
    std::optional<QStringList> dumpRows(const QString& file, bool& unreadable);
    // Whether the rows for `file` still belong in the preview after a wait.
    bool stillShowing(const QString& file);
    // After a wait with rows of `file` shown: whether to go on adding them (else emptied).
    bool keptAfterWait(const QString& file);
    void addRows(const QStringList& rows);

    FileList& files_;
    QPointer<QTreeWidget> preview_;
    QPointer<QWidget> window_;
    bool passwordOption_;

    // One dump file serves the whole program, so one preview runs at a time.
    static inline bool running_ = false;
    static inline bool again_ = false;
    static inline bool mayAsk_ = false;  // of the latest request
};
