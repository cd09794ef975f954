// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Small named texts kept per user between runs.
QString GetSetting(const QString& key, const QString& defaultValue);
// Throws HandlerFailure when the store cannot be written.
void SaveSetting(const QString& key, const QString& value);

// The leading number of a text, as the splash choice is read: leading blanks skipped, then
// an optional sign, digits and a decimal fraction; 0 when the text does not begin with one.
double LeadingNumber(const QString& text);

// The stored splash choice "ShowAgain" by its leading number: the splash is shown only
// when it is exactly 0.
double ShowAgainValue();
