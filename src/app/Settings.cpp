#include "Settings.h"

#include <QSettings>

namespace {

// One store per user, in the user's configuration folder, every value in one group.
const QString kGroup = QStringLiteral("Quillset/");

constexpr QSettings::Format kFormat = QSettings::IniFormat;

}  // namespace

QString GetSetting(const QString& key, const QString& defaultValue) {
    const QSettings store(kFormat, QSettings::UserScope, QStringLiteral("Ravelock"),
                          QStringLiteral("Ravelock"));
    return store.value(kGroup + key, defaultValue).toString();
}

void SaveSetting(const QString& key, const QString& value) {
    QSettings store(kFormat, QSettings::UserScope, QStringLiteral("Ravelock"),
                    QStringLiteral("Ravelock"));
    store.setValue(kGroup + key, value);
    store.sync();
}
