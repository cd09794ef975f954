// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReadableWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>
#include <cmath>

namespace {

void nameByFrame(QWidget* window) {
    for (auto* frame : window->findChildren<QGroupBox*>()) {
        const QString field = PlainCaption(frame->title());
        // Qt names a frame inside a frame after the outer one's caption.
        if (frame->accessibleName().isEmpty()) {
            frame->setAccessibleName(field);
        }
        for (auto* option : frame->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly)) {
            if (option->accessibleName().isEmpty()) {
                option->setAccessibleName(field + QStringLiteral(": ") +
                                          PlainCaption(option->text()));
            }
        }
        for (auto* text : frame->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly)) {
            if (text->accessibleName().isEmpty()) {
                text->setAccessibleName(field);
                text->setAccessibleDescription(
                    QCoreApplication::translate("MakeReadable", "The new %1 of every listed file")
                        .arg(field));
            }
        }
    }
}

// The share by which the window must grow so every caption fits; 1 when all fit.
double growth(QWidget* window) {
    double share = 1.0;
    for (auto* control : window->findChildren<QWidget*>()) {
        const int width = control->width();
        const int needed = CaptionWidth(control);
        if (needed > width && width > 0) {
            share = std::max(share, static_cast<double>(needed) / width);
        }
    }
    return share;
}

void widen(QWidget* widget, double share) {
    for (auto* child : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isWindow()) {
            continue;
        }
        const QRect r = child->geometry();
        const int left = static_cast<int>(std::lround(r.left() * share));
        const int right = static_cast<int>(std::ceil((r.right() + 1) * share));
        child->setGeometry(left, r.top(), right - left, r.height());
        if (qobject_cast<QGroupBox*>(child)) {  // a list or box lays out its own parts
            widen(child, share);
        }
    }
}

// A ring in the highlight colour around the control with the keyboard focus, whatever the
// style draws (Fusion may draw no focus at all, and a skin may hide it).
class FocusRing : public QWidget {
public:
    explicit FocusRing(QWidget* window) : QWidget(window) {
        setObjectName(QStringLiteral("FocusRing"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        hide();
        QObject::connect(
            qApp, &QApplication::focusChanged, this, [this, window](QWidget*, QWidget* now) {
                follow(now && now->window() == window && now != window ? now : nullptr);
            });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == target_ &&
            (event->type() == QEvent::Move || event->type() == QEvent::Resize ||
             event->type() == QEvent::Show || event->type() == QEvent::Hide)) {
            place();
        }
        return false;
    }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(QPen(palette().color(QPalette::Highlight), kWidth));
        painter.drawRect(
            QRectF(rect()).adjusted(kWidth / 2.0, kWidth / 2.0, -kWidth / 2.0, -kWidth / 2.0));
    }

private:
    static constexpr int kWidth = 2;

    void follow(QWidget* target) {
        if (target_) {
            target_->removeEventFilter(this);
        }
        target_ = target;
        if (target_) {
            target_->installEventFilter(this);
            setParent(target_->parentWidget());
        }
        place();
    }

    void place() {
        if (!target_ || !target_->isVisible()) {
            hide();
            return;
        }
        // Inside the parent: a ring cut by the parent's edge would not close.
        setGeometry(target_->geometry()
                        .adjusted(-kWidth - 1, -kWidth - 1, kWidth + 1, kWidth + 1)
                        .intersected(parentWidget()->rect()));
        raise();
        show();
    }

    QPointer<QWidget> target_;
};

}  // namespace

QString PlainCaption(QString caption) {
    static const QRegularExpression mark(QStringLiteral("&(.)"));
    return caption.replace(mark, QStringLiteral("\\1"));
}

int CaptionWidth(const QWidget* control) {
    const QFontMetrics metrics = control->fontMetrics();
    if (auto* button = qobject_cast<const QAbstractButton*>(control)) {
        if (button->text().isEmpty()) {
            return 0;
        }
        // Beside the room the style draws the caption in: indicator, frame and margins.
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const QStyle::SubElement room =
            qobject_cast<const QRadioButton*>(button) ? QStyle::SE_RadioButtonContents
            : qobject_cast<const QCheckBox*>(button)  ? QStyle::SE_CheckBoxContents
                                                      : QStyle::SE_PushButtonContents;
        const int around =
            button->width() - button->style()->subElementRect(room, &option, button).width();
        return around + metrics.horizontalAdvance(PlainCaption(button->text()));
    }
    if (auto* label = qobject_cast<const QLabel*>(control)) {
        if (label->text().isEmpty() || label->wordWrap() || label->textFormat() == Qt::RichText) {
            return 0;
        }
        return label->width() - label->contentsRect().width() + 2 * label->margin() +
               metrics.horizontalAdvance(label->text());
    }
    if (auto* frame = qobject_cast<const QGroupBox*>(control)) {
        // The caption sits inset on the frame's top line, padded on both sides.
        constexpr int kInsets = 16;
        return frame->title().isEmpty()
                   ? 0
                   : metrics.horizontalAdvance(PlainCaption(frame->title())) + kInsets;
    }
    return 0;
}

void MakeReadable(QWidget* window, const QList<ControlText>& texts) {
    for (const ControlText& text : texts) {
        if (auto* control = window->findChild<QWidget*>(QLatin1String(text.objectName))) {
            control->setAccessibleName(text.name);
            control->setAccessibleDescription(text.description);
        }
    }
    nameByFrame(window);
    new FocusRing(window);
    const double share = growth(window);
    if (share > 1.0) {
        widen(window, share);
        const int width = static_cast<int>(std::ceil(window->width() * share));
        if (window->minimumWidth() == window->maximumWidth()) {
            window->setFixedWidth(width);
        } else {  // never narrower than its captions need
            window->setMinimumWidth(width);
            window->resize(width, window->height());
        }
    }
}
