// SPDX-License-Identifier: GPL-3.0-or-later
#include "SplashShow.h"

#include "Dialogs.h"
#include "PathHelpers.h"
#include "Pause.h"
#include "ProgramFolder.h"
#include "Settings.h"
#include "Splash.h"
#include "WindowLook.h"

#include <QDir>

namespace {

// The first ordinary file of the "Splash" folder by name; empty when there is none.
QString firstPicture() {
    const QDir folder(ProgramFolder::file(QStringLiteral("Splash")));
    // Only files are listed, not folders, sorted by name regardless of case, so "a.png" comes
    // before "B.png".
    const QStringList names = folder.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    return names.isEmpty() ? QString() : folder.filePath(names.first());
}

}  // namespace

double SplashSeconds() {
    // An unset or empty variable both count as a normal run.
    return qEnvironmentVariableIsEmpty("QUILLSET_DEV_RUN") ? 4.0 : 0.4;
}

void SplashShow() {
    // Any nonzero value, such as "1" or "-3", means the user chose to hide the splash.
    if (ShowAgainValue() != 0) {
        return;
    }
    const QString picture = firstPicture();
    if (picture.isEmpty() || !FileExists(picture)) {
        return;
    }
    Splash splash;
    splash.setWindowTitle(Dialogs::applicationTitle());
    splash.setPicture(picture);
    splash.show();
    CenterOnScreen(&splash);
    // The splash is a local widget, so once the pause ends it is hidden and destroyed on return.
    Pause(SplashSeconds());
    splash.hide();
}
