// SPDX-License-Identifier: GPL-3.0-or-later
#include "DesignFrame.h"

#include "ReadableWindow.h"

#include <QPainter>
#include <QStyle>

int DesignFrame::CaptionOvershoot(const QFontMetrics& metrics, const QString& caption) {
    return qMax(0, -metrics.tightBoundingRect(PlainCaption(caption)).top() - metrics.ascent());
}

DesignFrame::DesignFrame(const QString& caption, QWidget* parent) : QGroupBox(caption, parent) {}

void DesignFrame::paintEvent(QPaintEvent* event) {
    if (style()->inherits("QStyleSheetStyle")) {
        QGroupBox::paintEvent(event);
        return;
    }
    QPainter painter(this);
    const QFontMetrics metrics(font());
    // Some fonts draw an accented capital (the Ä of a German caption) or a Chinese glyph above
    // their ascent: the caption then moves down, so its marks are never cut off at the top.
    const int overshoot = CaptionOvershoot(metrics, title());
    const int lineY = metrics.height() / 2 + overshoot;
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(rect().adjusted(0, lineY, -1, -1));

    constexpr int kCaptionLeft = 6;
    constexpr int kCaptionPadding = 2;
    const QRect caption(kCaptionLeft, overshoot,
                        metrics.horizontalAdvance(PlainCaption(title())) + 2 * kCaptionPadding,
                        metrics.height());
    painter.fillRect(caption, palette().color(backgroundRole()));
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    // The mnemonic underlined, as a button's, where the style shows them.
    const int mnemonic = style()->styleHint(QStyle::SH_UnderlineShortcut, nullptr, this)
                             ? Qt::TextShowMnemonic
                             : Qt::TextHideMnemonic;
    painter.drawText(caption, Qt::AlignCenter | Qt::TextSingleLine | mnemonic, title());
}
