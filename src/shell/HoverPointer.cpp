// SPDX-License-Identifier: GPL-3.0-or-later
#include "HoverPointer.h"

#include <QAbstractScrollArea>
#include <QMouseEvent>
#include <QWidget>

MousePointer PointerState(const QWidget* window) {
    switch (window->cursor().shape()) {
        case Qt::WaitCursor:
            return MousePointer::Hourglass;
        case Qt::BitmapCursor:
        case Qt::PointingHandCursor:
            return MousePointer::Custom;
        default:
            return MousePointer::Default;
    }
}

HoverPointer::HoverPointer(QWidget* window, const std::optional<QCursor>& hand)
    : QObject(window), window_(window), hand_(hand) {}

void HoverPointer::onMove(std::initializer_list<QWidget*> controls, MousePointer shape) {
    for (QWidget* control : controls) {
        hook(control, shape);
        if (qobject_cast<QAbstractScrollArea*>(control)) {
            for (QWidget* part : control->findChildren<QWidget*>()) {
                hook(part, shape);
            }
        }
    }
}

void HoverPointer::hook(QWidget* control, MousePointer shape) {
    shapes_.insert(control, shape);
    control->setMouseTracking(true);
    control->installEventFilter(this);
}

bool HoverPointer::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseMove) {
        // A move over a child travels on to its parents: a control has its say only when
        // the pointer is on the control itself, not on a control inside it.
        auto* control = static_cast<QWidget*>(watched);
        if (!control->childAt(static_cast<QMouseEvent*>(event)->position().toPoint())) {
            set(shapes_.value(control));
        }
    }
    return QObject::eventFilter(watched, event);
}

void HoverPointer::set(MousePointer shape) {
    const MousePointer now = PointerState(window_);
    if (now == MousePointer::Hourglass || now == shape) {
        return;  // the busy operations alone end the hourglass
    }
    if (shape == MousePointer::Custom) {
        window_->setCursor(hand_ ? *hand_ : QCursor(Qt::PointingHandCursor));
    } else {
        window_->unsetCursor();
    }
}
