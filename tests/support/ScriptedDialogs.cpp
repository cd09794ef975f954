// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScriptedDialogs.h"

ScriptedDialogs::ScriptedDialogs() {
    Dialogs::reset();
    Dialogs::setScripted(true);
}

ScriptedDialogs::~ScriptedDialogs() {
    Dialogs::reset();
    Dialogs::setScripted(false);
}
