// SPDX-License-Identifier: GPL-3.0-or-later
#include "EndOnSignals.h"
#include "Form1.h"
#include "PathHelpers.h"
#include "Translation.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillset"));
    // Lets the desktop match the windows to the menu entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.ravelock.Quillset"));
    EndOnSignals();
    Translation::install();
    Form1 form;
    form.Form_Load();
    // "Open With": names from argv's own bytes (Qt's options already taken out), never
    // decoded to look-alikes.
    QStringList given;
    for (int i = 1; i < argc; ++i) {
        given << NameFromBytes(QByteArray(argv[i]));
    }
    form.openWith(given);
    form.show();
    return QApplication::exec();
}
