// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Form1.h"
#include "ScriptedDialogs.h"

#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// Quillset as a person finds it after start-up: the main window shown, every box scripted,
// and the program folder and the temporary folder pointed at fresh folders of the test's own.
class StartedProgram {
public:
    enum class Toolkit { None, Real };

    explicit StartedProgram(Toolkit toolkit = Toolkit::None);
    ~StartedProgram();
    StartedProgram(const StartedProgram&) = delete;
    StartedProgram& operator=(const StartedProgram&) = delete;

    Form1& form() { return *form_; }
    ScriptedDialogs& dialogs() { return dialogs_; }
    QString programFolder() const { return programFolder_.path(); }
    QString tempFolder() const { return temp_.path(); }

    // The companion toolkit this build made.
    static QString realToolkit();

    // Puts a shell script in the toolkit's place, run one call per file (it does not serve); in
    // it "$REAL" names the real toolkit, "$out" and "$info" the output and info file of the
    // command line, "$in" the file its input leads to.
    void useToolkitScript(const QString& body);

    // Adds files through "Add PDF File(s)", as the open-file dialog gives them.
    void addFiles(const QStringList& paths);

    // The texts of the file list's rows, in order.
    QStringList rows();

    template <typename T>
    T* find(const char* name) {
        return form_->findChild<T*>(QLatin1String(name));
    }

private:
    QTemporaryDir programFolder_;
    QTemporaryDir temp_;
    ScriptedDialogs dialogs_;
    std::unique_ptr<Form1> form_;
};
