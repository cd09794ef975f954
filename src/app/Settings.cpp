#include "Settings.h"

// Nothing is stored yet: every read gives its default.
QString GetSetting(const QString& /*key*/, const QString& defaultValue) {
    return defaultValue;
}

void SaveSetting(const QString& /*key*/, const QString& /*value*/) {}
