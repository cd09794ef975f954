// SPDX-License-Identifier: GPL-3.0-or-later
#include "Skin.h"

#include "HandlerFailure.h"
#include "PathHelpers.h"
#include "ProgramFolder.h"
#include "WindowLook.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QWidget>

namespace {

// Qt reports a style sheet it cannot parse only as a warning, when it polishes a widget.
QtMessageHandler previousHandler = nullptr;
bool unparsable = false;

void watchForParseFailure(QtMsgType type, const QMessageLogContext& context,
                          const QString& message) {
    if (message.startsWith(QLatin1String("Could not parse"))) {
        unparsable = true;
    }
    if (previousHandler) {
        previousHandler(type, context, message);
    }
}

}  // namespace

QString SkinPath() {
    return ProgramFolder::file(QStringLiteral("x") + NativeSeparator() + QStringLiteral("o.cjs"));
}

void ApplySkin(QWidget* mainWindow) {
    const QString path = SkinPath();
    if (!QFileInfo(path).isFile()) {
        return;  // the white design colours stay
    }
    UseSystemColors(mainWindow);

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw HandlerFailure(file.errorString() + QStringLiteral(": ") + path);
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString sheet = utf8(file.readAll());
    if (utf8.hasError() || file.error() != QFileDevice::NoError) {
        throw HandlerFailure(QStringLiteral("Invalid skin file: ") + path);
    }

    unparsable = false;
    previousHandler = qInstallMessageHandler(watchForParseFailure);
    mainWindow->setStyleSheet(sheet);
    mainWindow->ensurePolished();
    qInstallMessageHandler(previousHandler);
    if (unparsable) {
        mainWindow->setStyleSheet({});
        throw HandlerFailure(QStringLiteral("Invalid skin file: ") + path);
    }
}
