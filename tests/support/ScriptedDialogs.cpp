#include "ScriptedDialogs.h"

ScriptedDialogs::ScriptedDialogs() {
    Dialogs::reset();
    Dialogs::setScripted(true);
}

ScriptedDialogs::~ScriptedDialogs() {
    Dialogs::reset();
    Dialogs::setScripted(false);
}
