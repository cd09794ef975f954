// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowLook.h"

#include "ProgramFolder.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QImage>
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
    PlaceTwips(button, left, top, width, 405);
    return button;
}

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
    static const QIcon icon(QStringLiteral(":/quillset/quillset.ico"));
    return icon;
}

void MakeFixedWindow(QWidget* window, int clientWidthTwips, int clientHeightTwips) {
    window->setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                           Qt::MSWindowsFixedSizeDialogHint);
    window->setFixedSize(Twips(clientWidthTwips), Twips(clientHeightTwips));
}

void MakeResizableWindow(QWidget* window, int clientWidthTwips, int clientHeightTwips) {
    window->setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    window->setMinimumSize(Twips(clientWidthTwips), Twips(clientHeightTwips));
    window->resize(window->minimumSize());
}

namespace {

void centre(QWidget* window) {
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) {
        return;
    }
    // move() places a window's frame, so the frame's size is what is centred.
    const QRect area = screen->availableGeometry();
    const QSize outer = window->frameGeometry().size();
    window->move(area.x() + (area.width() - outer.width()) / 2,
                 area.y() + (area.height() - outer.height()) / 2);
}

// The window manager frames a window only once it is shown: on its first paint the frame is
// known, and the window is centred again with it.
class CentreWhenFramed : public QObject {
public:
    explicit CentreWhenFramed(QWidget* window) : QObject(window) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            auto* window = static_cast<QWidget*>(watched);
            window->removeEventFilter(this);
            deleteLater();
            if (window->frameGeometry().size() != window->size()) {
                centre(window);
            }
        }
        return false;
    }
};

}  // namespace

void CenterOnScreen(QWidget* window) {
    centre(window);
    constexpr char kWaiting[] = "quillsetCentreWhenFramed";
    if (!window->isVisible() && !window->property(kWaiting).toBool()) {
        window->setProperty(kWaiting, true);
        new CentreWhenFramed(window);
    }
}

namespace {

void paintPlainControls(QWidget* window, const QColor& color) {
    const auto paint = [&color](QWidget* w) {
        QPalette palette = w->palette();
        palette.setColor(QPalette::Window, color);
        w->setPalette(palette);
        w->setBackgroundRole(QPalette::Window);  // buttons would fill with the button colour
        w->setAutoFillBackground(true);
    };
    paint(window);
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
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const QByteArray data = file.readAll();
    const QImage image = QImage::fromData(data);
    if (image.isNull()) {
        return std::nullopt;
    }
    // A .cur file's first directory entry keeps the hotspot where an icon keeps its planes
    // and bit count; Qt reads the image but not the hotspot.
    const auto word = [&data](int at) {
        return static_cast<int>(static_cast<quint8>(data[at])) |
               static_cast<int>(static_cast<quint8>(data[at + 1])) << 8;
    };
    QPoint hotspot(0, 0);
    constexpr int kCursorType = 2;
    if (data.size() >= 14 && word(2) == kCursorType) {
        hotspot = {std::min(word(10), image.width() - 1), std::min(word(12), image.height() - 1)};
    }
    return QCursor(QPixmap::fromImage(image), hotspot.x(), hotspot.y());
}
