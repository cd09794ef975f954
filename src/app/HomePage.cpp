// SPDX-License-Identifier: GPL-3.0-or-later
#include "HomePage.h"

#include <QDesktopServices>
#include <QTime>
#include <QUrl>

#include <random>

int DrawOneToHundred() {
    // The seed is whole seconds since midnight, so two draws within one second give the same
    // number.
    std::mt19937 generator(
        static_cast<unsigned>(QTime::currentTime().msecsSinceStartOfDay() / 1000));
    std::uniform_real_distribution<double> r(0.0, 1.0);
    // r is below 1, so the product truncates to 0..99 and the result is 1..100.
    return static_cast<int>(r(generator) * 100) + 1;
}

void MaybeOpenHomePage(const RandomDraw& draw) {
    if (draw() == 7) {
        QDesktopServices::openUrl(QUrl(QString::fromLatin1(kHomePageUrl)));
    }
}
