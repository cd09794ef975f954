#include "EndOnSignals.h"
#include "Form1.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillset"));
    // Lets the desktop match the windows to the menu entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.ravelock.Quillset"));
    EndOnSignals();
    Form1 form;
    form.Form_Load();
    form.openWith(QApplication::arguments().mid(1));
    form.show();
    return QApplication::exec();
}
