// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Dialogs.h"

// Scripts every box for the life of a test object: no real dialog opens, and what
// each box said is read back afterwards.
class ScriptedDialogs {
public:
    ScriptedDialogs();
    ~ScriptedDialogs();
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

    void answer(const QVariant& answer) { Dialogs::queueAnswer(answer); }
    QList<Dialogs::Shown> shown() { return Dialogs::takeShown(); }
};
