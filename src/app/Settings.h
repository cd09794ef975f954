#pragma once

#include <QString>

// Small named texts kept per user between runs.
QString GetSetting(const QString& key, const QString& defaultValue);
void SaveSetting(const QString& key, const QString& value);
