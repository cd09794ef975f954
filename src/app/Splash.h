// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;

// The start-up picture in a borderless window, with "Hide this at next startup" along its
// bottom edge and a drawn border.
class Splash : public QWidget {
    Q_OBJECT

public:
    explicit Splash(QWidget* parent = nullptr);

    // Loads the picture, sizes the window to it and places the box and the border lines.
    // Throws HandlerFailure when the file is no picture.
    void setPicture(const QString& path);

    void Check1_Click();

private:
    QLabel* Image1 = nullptr;
    QCheckBox* Check1 = nullptr;
    QWidget* Line1 = nullptr;
    QWidget* Line2 = nullptr;
    QWidget* Line3 = nullptr;
    QWidget* Line4 = nullptr;
};
