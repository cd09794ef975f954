// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QGroupBox>

// A frame drawn as designed: one thin line round its controls with the caption set into the
// top line, so that controls placed near its top never hide the line. The window's skin, when
// one is applied, draws it instead.
class DesignFrame : public QGroupBox {
    Q_OBJECT

public:
    DesignFrame(const QString& caption, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};
