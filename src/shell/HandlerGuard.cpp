// SPDX-License-Identifier: GPL-3.0-or-later
#include "HandlerGuard.h"

#include "ErrorReport.h"

HandlerGuard::HandlerGuard(const QString& window, const QString& handler)
    : location_(HandlerLocation(window, handler)) {}

void HandlerGuard::report(std::exception_ptr failure) const {
    QString description;
    try {
        std::rethrow_exception(failure);
    } catch (const HandlerFailure& e) {
        description = e.description();
    } catch (const std::exception& e) {
        description = QString::fromUtf8(e.what());
    } catch (...) {
        description = QStringLiteral("Unknown error");
    }
    ReportHandlerError(location_, step_, description);
}
