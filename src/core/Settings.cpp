// SPDX-License-Identifier: GPL-3.0-or-later
#include "Settings.h"

#include "HandlerFailure.h"

#include <QRegularExpression>
#include <QSettings>
#include <QStringList>

namespace {

// One store per user, in the user's configuration folder, every value in one group.
const QString kGroup = QStringLiteral("Quillset/");

// Keys no longer read: "RemoveOtherMetadata" would carry a choice that cannot be undone
// into a later start, so it is never restored and goes at the next save.
const QStringList kDropped = {QStringLiteral("RemoveOtherMetadata")};

class Store : public QSettings {
public:
    Store()
        : QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Ravelock"),
                    QStringLiteral("Ravelock")) {}
};

}  // namespace

QString GetSetting(const QString& key, const QString& defaultValue) {
    return Store().value(kGroup + key, defaultValue).toString();
}

void SaveSetting(const QString& key, const QString& value) {
    Store store;
    store.setValue(kGroup + key, value);
    for (const QString& dropped : kDropped) {
        store.remove(kGroup + dropped);
    }
    store.sync();
    if (store.status() != QSettings::NoError) {
        throw HandlerFailure(QStringLiteral("Cannot save the setting ") + key +
                             QStringLiteral(": ") + store.fileName());
    }
}

double LeadingNumber(const QString& text) {
    static const QRegularExpression number(
        QStringLiteral("^\\s*([+-]?(?:[0-9]+(?:\\.[0-9]*)?|\\.[0-9]+))"));
    const QRegularExpressionMatch found = number.match(text);
    return found.hasMatch() ? found.captured(1).toDouble() : 0.0;
}

double ShowAgainValue() {
    return LeadingNumber(GetSetting(QStringLiteral("ShowAgain"), QStringLiteral("0")));
}
