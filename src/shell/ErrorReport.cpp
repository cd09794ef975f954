// SPDX-License-Identifier: GPL-3.0-or-later
#include "ErrorReport.h"

#include "Dialogs.h"

#include <QCoreApplication>

QString HandlerLocation(const QString& window, const QString& handler) {
    return QStringLiteral("in Metaquill11/7/2013.%1.%2 ").arg(window, handler);
}

QString HandlerErrorMessage(const QString& location, int step, const QString& description) {
    return description + QStringLiteral("\r\n") + location +
           QCoreApplication::translate("ErrorReport", "at line %1").arg(step) +
           QStringLiteral("\r\r") +
           QCoreApplication::translate("ErrorReport",
                                       "Please email screenshot of this message to %1")
               .arg(QLatin1String(kSupportEmail));
}

void ReportHandlerError(const QString& location, int step, const QString& description) {
    Dialogs::message(nullptr, HandlerErrorMessage(location, step, description),
                     QCoreApplication::translate("ErrorReport", "Application Error"),
                     QMessageBox::Warning, QMessageBox::Ok);
}
