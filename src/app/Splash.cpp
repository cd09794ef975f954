// SPDX-License-Identifier: GPL-3.0-or-later
#include "Splash.h"

#include "Dialogs.h"
#include "HandlerFailure.h"
#include "HandlerGuard.h"
#include "Settings.h"
#include "WindowLook.h"

#include <QCheckBox>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>

namespace {

// The box's height, also used to set it above the window's bottom edge.
constexpr int kBoxHeight = 375;  // twips, as the other lengths here
// Longer than any window here, so each line runs past the edge and the window clips it.
constexpr int kLineLength = 10000;

// A straight line one pixel thick in the default line colour, placed in twips.
QWidget* makeLine(QWidget* parent, const char* name) {
    auto* line = new QWidget(parent);
    line->setObjectName(QLatin1String(name));
    QPalette palette = line->palette();
    // Fills the line with the text colour: its background is painted in the palette's WindowText
    // colour.
    palette.setColor(QPalette::Window, palette.color(QPalette::WindowText));
    line->setPalette(palette);
    line->setAutoFillBackground(true);
    return line;
}

// A line with x1 == x2 or y1 == y2 has zero extent on that side, so each side is clamped to at
// least one pixel to keep it visible.
void placeLine(QWidget* line, int x1, int y1, int x2, int y2) {
    line->setGeometry(Twips(x1), Twips(y1), std::max(1, Twips(x2 - x1)),
                      std::max(1, Twips(y2 - y1)));
}

}  // namespace

Splash::Splash(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Splash"));
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    setFont(DesignFont());

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);  // natural size, never stretched

    Line1 = makeLine(this, "Line1");
    Line2 = makeLine(this, "Line2");
    Line3 = makeLine(this, "Line3");
    Line4 = makeLine(this, "Line4");

    Check1 = new QCheckBox(tr("Hide this at next startup"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setFont(DesignFont());
    PlaceTwips(Check1, 120, 0, 4215, kBoxHeight);
    // Each click stores "1" or "0" under "ShowAgain"; ShowAgainValue reads it, and anything other
    // than 0 skips the splash at the next start.
    connect(Check1, &QCheckBox::clicked, this, &Splash::Check1_Click);

    // Paints the window and its check box white; the lines are plain widgets and keep their own
    // fill.
    UseDesignColors(this);
}

void Splash::setPicture(const QString& path) {
    QImageReader reader(path);
    const QImage picture = reader.read();
    // A missing or unreadable file also yields a null image and throws here, before anything is
    // resized.
    if (picture.isNull()) {
        throw HandlerFailure(QStringLiteral("Invalid picture: ") + path);
    }
    Image1->setPixmap(QPixmap::fromImage(picture));

    // The picture's natural size in twips, the window 300 twips taller for the box.
    const int width = picture.width() * 15;
    // Example: a 200 x 100 pixel picture gives 3000 x 1800 twips, with the extra 300 twips below
    // the picture for the box.
    const int height = picture.height() * 15 + 300;
    PlaceTwips(Image1, 0, 0, width, height);
    setFixedSize(Twips(width), Twips(height));
    // The box's top is 375 + 20 twips above the bottom, so with a height of 1800 it sits at 1405
    // twips.
    Check1->move(Twips(120), Twips(height - kBoxHeight - 20));

    placeLine(Line1, 0, 0, 0, kLineLength);
    placeLine(Line2, 0, 0, kLineLength, 0);
    // The right and bottom lines sit 10 twips inside the window's right and bottom edges, so they
    // are not clipped away.
    placeLine(Line3, width - 10, 0, width - 10, kLineLength);
    placeLine(Line4, 0, height - 10, kLineLength, height - 10);
    // The lines are raised after the picture is placed and the box is raised last, so the stacking
    // order becomes picture, lines, box.
    for (QWidget* line : {Line1, Line2, Line3, Line4}) {
        line->raise();  // over the picture, under the box
    }
    Check1->raise();
}

void Splash::Check1_Click() {
    Quietly([&] {
        SaveSetting(QStringLiteral("ShowAgain"),
                    Check1->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    });
}
