// SPDX-License-Identifier: GPL-3.0-or-later
#include "StartedProgram.h"

#include "ProgramFolder.h"
#include "ToolkitContract.h"

#include <QFile>
#include <QPushButton>
#include <QSettings>
#include <QTest>

StartedProgram::StartedProgram(Toolkit toolkit) {
    if (toolkit == Toolkit::Real && !QFile::link(realToolkit(), ToolkitPath(programFolder()))) {
        qWarning("cannot link the toolkit into the test's program folder");
    }
    // A first start: nothing that an earlier test stored.
    QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Ravelock"),
              QStringLiteral("Ravelock"))
        .clear();
    ProgramFolder::setPath(programFolder());
    qputenv("TEMP", QFile::encodeName(tempFolder()));
    form_ = std::make_unique<Form1>();
    form_->Form_Load();
    form_->show();
    if (!QTest::qWaitForWindowExposed(form_.get())) {
        qWarning("the main window was not shown");
    }
}

StartedProgram::~StartedProgram() {
    form_.reset();
    ProgramFolder::setPath({});
    qunsetenv("TEMP");
}

QString StartedProgram::realToolkit() {
    return qEnvironmentVariable("QUILLSET_PDFTK");
}

void StartedProgram::useToolkitScript(const QString& body) {
    const QString path = ToolkitPath(programFolder());
    QFile::remove(path);
    QFile script(path);
    if (!script.open(QIODevice::WriteOnly) ||
        script.write(
            QStringLiteral("#!/bin/sh\n[ \"$1\" = --serve ] && exit 64\nREAL='%1'\nout=; info=; "
                           "prev=\nfor a in \"$@\"; do "
                           "[ \"$prev\" = output ] && out=$a; [ \"$prev\" = update_info ] && "
                           "info=$a; prev=$a; done\nin=$(readlink -f \"${1#A=}\")\n%2\n")
                .arg(realToolkit(), body)
                .toUtf8()) < 0 ||
        !script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
        qWarning("cannot write the toolkit script");
    }
}

void StartedProgram::addFiles(const QStringList& paths) {
    dialogs_.answer(paths);
    QTest::mouseClick(find<QPushButton>("PushButton1"), Qt::LeftButton);
}

QStringList StartedProgram::rows() {
    QStringList texts;
    for (int i = 1; i <= form_->fileList().count(); ++i) {
        texts << form_->fileList().rowText(i);
    }
    return texts;
}
