// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Where Quillset's users send screenshots of an error report.
inline constexpr char kSupportEmail[] = "support@ravelock.example";

// "in Metaquill11/7/2013.<window>.<handler> ": the location text of a guarded handler.
QString HandlerLocation(const QString& window, const QString& handler);

// The text of the uniform error report.
QString HandlerErrorMessage(const QString& location, int step, const QString& description);

// Shows the uniform error report and returns when the user has dismissed it.
void ReportHandlerError(const QString& location, int step, const QString& description);
