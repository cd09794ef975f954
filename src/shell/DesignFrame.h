// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFontMetrics>
#include <QGroupBox>

// A frame drawn as designed: one thin line round its controls with the caption set into the
// top line, so that controls placed near its top never hide the line. The window's skin, when
// one is applied, draws it instead.
class DesignFrame : public QGroupBox {
    Q_OBJECT

public:
    DesignFrame(const QString& caption, QWidget* parent);

    // How far the caption's ink rises above the font's ascent: the caption is drawn that much
    // lower.
    static int CaptionOvershoot(const QFontMetrics& metrics, const QString& caption);

protected:
    void paintEvent(QPaintEvent* event) override;
};
