// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FileList.h"

#include <QCursor>
#include <QWidget>

#include <memory>
#include <optional>

class Form2;
class QCheckBox;
class QDropEvent;
class QGroupBox;
class QMimeData;
class QPushButton;
class QTreeWidget;

// The main window: the file list, the field preview and the password option.
class Form1 : public QWidget {
    Q_OBJECT

public:
    explicit Form1(QWidget* parent = nullptr);
    ~Form1() override;

    // The start-up sequence; runs once, before the window is first shown.
    void Form_Load();

    FileList& fileList() { return fileList_; }
    // "Open With": lists the files and folders the program was started with, folders walked
    // as a drop walks them.
    void openWith(const QStringList& paths) { ListView1_OLEDragDrop(paths); }
    bool passwordPrompted() const;

    // The hand pointer loaded at start, if its file was there.
    const std::optional<QCursor>& handCursor() const { return handCursor_; }

    // The fields window, once "Next" has made it.
    Form2* fieldsWindow() const { return form2_.get(); }

    void PushButton1_Click();
    void PushButton2_Click();
    void PushButton3_Click();
    void PushButton4_Click();
    void PushButton9_Click();
    void PushButton10_Click();
    void ListView1_Click();
    // The current row moved other than by a click: the preview follows it.
    void ListView1_CurrentChanged();
    void ListView1_DblClick();
    void ListView1_KeyDown(int key);
    void Check1_Click();
    // The action a drag over the file list would drop with; Qt::IgnoreAction refuses it.
    Qt::DropAction ListView1_OLEDragOver(const QMimeData* data, Qt::DropActions possible);
    void ListView1_OLEDragDrop(const QStringList& paths);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildControls();
    bool filterDrag(QEvent* event);

    QPushButton* PushButton1 = nullptr;
    QPushButton* PushButton2 = nullptr;
    QPushButton* PushButton3 = nullptr;
    QPushButton* PushButton4 = nullptr;
    QPushButton* PushButton9 = nullptr;
    QPushButton* PushButton10 = nullptr;
    QTreeWidget* ListView1 = nullptr;
    QTreeWidget* ListView2 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QCheckBox* Check1 = nullptr;

    FileList fileList_;
    std::unique_ptr<Form2> form2_;
    std::optional<QCursor> handCursor_;
    bool releaseEndsDoubleClick_ = false;
    bool pressed_ = false;  // a mouse button is down on the file list
};
