// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCursor>
#include <QFont>
#include <QIcon>
#include <QList>
#include <QString>

#include <optional>

class QPushButton;
class QWidget;

// Window lengths are designed in twips; 15 twips make one logical pixel.
constexpr int Twips(int twips) {
    return twips / 15;
}

// Places a widget by its designed left, top, width and height in twips.
void PlaceTwips(QWidget* widget, int left, int top, int width, int height);

// A push button in the button font, 405 twips high, placed in twips.
QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, int left,
                        int top, int width);

// Chains the widgets' tab order in the order given.
void SetTabOrder(const QList<QWidget*>& order);

QFont DesignFont();  // Arial 9 pt bold
QFont ButtonFont();  // Arial 11.25 pt bold

// The application icon, in its four sizes.
QIcon ApplicationIcon();

// Fixed-size window with a caption bar and a minimise button, no maximise.
void MakeFixedWindow(QWidget* window, int clientWidthTwips, int clientHeightTwips);

// A window of the designed size at least, which may be enlarged and maximised.
void MakeResizableWindow(QWidget* window, int clientWidthTwips, int clientHeightTwips);

// Centres a window, frame included, on the screen it is on.
void CenterOnScreen(QWidget* window);

// Gives the window and its option buttons, check boxes, frames and labels the system
// button-face colour; lists, text boxes, push buttons and progress bars keep their own.
void UseSystemColors(QWidget* window);

// The white design background of a window and its plain controls.
void UseDesignColors(QWidget* window);

// Where the hand cursor lies: "HAND-M.CUR" in the program folder.
QString HandCursorPath();

// A cursor loaded from a cursor file; nothing when the file cannot be read as one.
std::optional<QCursor> LoadCursorFile(const QString& path);
