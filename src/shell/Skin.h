// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QWidget;

// Where the optional skin lies: "x/o.cjs" in the program folder.
QString SkinPath();

// When the skin is installed, gives the main window the system colours and applies the skin,
// a Qt style sheet, to it. Throws HandlerFailure when the file cannot be read or parsed.
void ApplySkin(QWidget* mainWindow);
