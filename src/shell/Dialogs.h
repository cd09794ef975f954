// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QVariant>

class QWidget;

// Every modal box of the program goes through here. Texts show as plain text, never as
// formatting, since they carry file names. In the program the real Qt dialog is
// shown; a test switches on scripting, queues the answers a person would give, and reads
// back what each box said.
class Dialogs {
public:
    enum class Kind { Message, Input, OpenFiles, Folder };

    struct Shown {
        Kind kind;
        QString title;
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons = QMessageBox::NoButton;
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
        QString defaultText = {};
        bool secret = false;       // typing shows dots
        QString details = {};      // the box's details area
        QStringList choices = {};  // buttons of the box's own, in order
    };

    // The title used when a box passes none of its own.
    static QString applicationTitle();

    // Returns the button pressed; `defaultButton`, when given, is the one Enter presses.
    static QMessageBox::StandardButton message(
        QWidget* parent, const QString& text, const QString& title = {},
        QMessageBox::Icon icon = QMessageBox::NoIcon,
        QMessageBox::StandardButtons buttons = QMessageBox::Ok,
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

    // A message whose last words are a web address, shown as a link that opens in the browser
    // and is never broken across lines. Scripted, it is recorded as one text.
    static void messageWithLink(QWidget* parent, const QString& text, const QString& address);

    // A message with a details area that takes the room the screen gives (plain text; Ctrl+C
    // copies the whole box) and buttons of its own; the last button is the default and the
    // Escape answer. Returns the index of the button pressed.
    // Scripted, the answer is an index or a button's text.
    static int choose(QWidget* parent, const QString& text, const QString& details,
                      const QStringList& buttons);

    // Returns the typed text; an empty string on Cancel.
    static QString input(QWidget* parent, const QString& prompt, const QString& title = {},
                         const QString& defaultText = {});

    // As input, for a password: what is typed shows as dots.
    static QString password(QWidget* parent, const QString& prompt, const QString& title = {});

    // The password box of one file, as a run asks it: "Input Password".
    static QString filePassword(QWidget* parent, const QString& file);

    // Returns full paths of the chosen existing files; empty on Cancel.
    static QStringList openFiles(QWidget* parent, const QString& title, const QString& filter);

    // Returns the chosen folder; empty on Cancel.
    static QString folder(QWidget* parent, const QString& caption);

    // --- for tests ---
    // While scripted, no real dialog opens: each box takes the next queued answer
    // (a QMessageBox::StandardButton, a QString, a QStringList), or its Cancel/default
    // answer when none is queued.
    static void setScripted(bool scripted);
    static void queueAnswer(const QVariant& answer);
    static QList<Shown> takeShown();
    static void reset();
};
