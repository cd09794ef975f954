#pragma once

#include <QString>

// Small named texts kept per user between runs.
QString GetSetting(const QString& key, const QString& defaultValue);
void SaveSetting(const QString& key, const QString& value);

// The splash's "Hide this at next startup" choice, read by the number its text begins with:
// an empty text, or one that begins with no number, counts as 0.
int ShowAgainValue();
