#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>

class FileList;
class QTreeWidget;
class QWidget;

// The preview of the selected file's fields, in the list below the file list: the toolkit's
// dump gives Title, Author, Creator and Producer, the file browser's details give Subject,
// Keywords and the file's dates.
class FieldPreview {
public:
    FieldPreview(FileList& files, QTreeWidget* preview, QWidget* window);

    // A click on the file list. A click while a preview is being made is held off: that
    // preview is then made again for the row selected by then.
    void click();

    // The folder part of a path, with its final separator ("/docs/a.pdf" gives "/docs/").
    static QString FolderOf(const QString& path);

    // "Subject: ", "Keywords: ", "Modified Date: " and "Created Date: " rows for a file,
    // in the file browser's column order; rows without a text are left out.
    static QStringList ShellRows(const QString& file);

private:
    void showOnce();
    // Whether the rows for `file` still belong in the preview after a wait.
    bool stillShowing(const QString& file);
    void addRows(const QStringList& rows);

    FileList& files_;
    QPointer<QTreeWidget> preview_;
    QPointer<QWidget> window_;

    // One dump file serves the whole program, so one preview runs at a time.
    static inline bool running_ = false;
    static inline bool again_ = false;
};
