// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCursor>
#include <QHash>
#include <QObject>

#include <initializer_list>
#include <optional>

class QWidget;

// A window's pointer state, shown over the window and its controls.
enum class MousePointer { Default = 0, Hourglass = 11, Custom = 99 };

// The state a window's pointer is in now. Long operations set the hourglass with
// QWidget::setCursor(Qt::WaitCursor) and end it with unsetCursor().
MousePointer PointerState(const QWidget* window);

// The pointer-move handlers of one window: moving over a hooked control gives the window that
// control's shape, unless the window shows the hourglass. Controls not hooked leave the state
// as it was.
class HoverPointer : public QObject {
public:
    // The hand is read at each move: the window loads it after this is made.
    HoverPointer(QWidget* window, const std::optional<QCursor>& hand);

    // A list (a scroll area) is hooked with its parts: viewport, header and scroll bars.
    void onMove(std::initializer_list<QWidget*> controls, MousePointer shape);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void hook(QWidget* control, MousePointer shape);
    void set(MousePointer shape);

    QWidget* window_;
    const std::optional<QCursor>& hand_;
    QHash<const QWidget*, MousePointer> shapes_;
};
