/*
 * Gives the program's windows a shared look and placement. Lengths are given in twips and pass
 * through Twips before reaching Qt geometry, and fonts are bold Arial in two sizes. Fixed windows
 * get a title bar with no resizing and are centred on their screen. Background colour goes onto
 * the window and its plain controls only: white for the design look, or the system button colour.
 * The hand cursor comes from the program folder, and no cursor results when that file is no image.
 */
#include "WindowLook.h"

#include "ProgramFolder.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QWidget>

void PlaceTwips(QWidget* widget, int left, int top, int width, int height) {
    widget->setGeometry(Twips(left), Twips(top), Twips(width), Twips(height));
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, int left,
                        int top, int width) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setFont(ButtonFont());
    // Every button made here has the same height of 405 twips; only the left edge, top and width
    // vary.
    PlaceTwips(button, left, top, width, 405);
    return button;
}

// Chains each widget to the next one, so focus moves through the list in order; a list of fewer
// than two widgets changes nothing.
void SetTabOrder(const QList<QWidget*>& order) {
    for (qsizetype i = 1; i < order.size(); ++i) {
        QWidget::setTabOrder(order[i - 1], order[i]);
    }
}

QFont DesignFont() {
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(9);
    font.setBold(true);
    return font;
}

QFont ButtonFont() {
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(11.25);
    font.setBold(true);
    return font;
}

QIcon ApplicationIcon() {
    // The icon is built once, on first use, and the same one is returned after that.
    static const QIcon icon(QStringLiteral(":/quillset/quillset.ico"));
    return icon;
}

void MakeFixedWindow(QWidget* window, int clientWidthTwips, int clientHeightTwips) {
    window->setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                           Qt::MSWindowsFixedSizeDialogHint);
    // The given size is the client area; Qt's fixed size excludes the frame.
    window->setFixedSize(Twips(clientWidthTwips), Twips(clientHeightTwips));
}

void CenterOnScreen(QWidget* window) {
    // A window with no screen yet falls back to the primary screen, and with neither it stays
    // where it is.
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) {
        return;
    }
    const QRect area = screen->geometry();
    QSize outer = window->frameGeometry().size();
    if (!window->isVisible()) {
        outer = window->size();  // no frame is known before the first show
    }
    // Example: on a 1920-pixel-wide screen, an 800-pixel-wide window gets x = (1920 - 800) / 2 =
    // 560.
    window->move(area.x() + (area.width() - outer.width()) / 2,
                 area.y() + (area.height() - outer.height()) / 2);
}

namespace {

void paintPlainControls(QWidget* window, const QColor& color) {
    const auto paint = [&color](QWidget* w) {
        QPalette palette = w->palette();
        palette.setColor(QPalette::Window, color);
        w->setPalette(palette);
        w->setAutoFillBackground(true);
    };
    paint(window);
    // findChildren searches every level of nesting. Only radio buttons, check boxes, frames and
    // labels are filled, so buttons and text boxes keep their own backgrounds.
    for (QWidget* child : window->findChildren<QWidget*>()) {
        if (qobject_cast<QRadioButton*>(child) || qobject_cast<QCheckBox*>(child) ||
            qobject_cast<QGroupBox*>(child) || qobject_cast<QLabel*>(child)) {
            paint(child);
        }
    }
}

}  // namespace

void UseSystemColors(QWidget* window) {
    paintPlainControls(window, QApplication::palette().color(QPalette::Button));
}

void UseDesignColors(QWidget* window) {
    paintPlainControls(window, Qt::white);
}

QString HandCursorPath() {
    return ProgramFolder::file(QStringLiteral("HAND-M.CUR"));
}

std::optional<QCursor> LoadCursorFile(const QString& path) {
    // A missing or unreadable file gives a null pixmap, and the caller then gets no cursor; the
    // hotspot is the image's top-left corner.
    const QPixmap image(path);
    if (image.isNull()) {
        return std::nullopt;
    }
    return QCursor(image, 0, 0);
}
