#include "Settings.h"

#include <QSettings>

#include <climits>

namespace {

// One store per user, in the user's configuration folder, every value in one group.
const QString kGroup = QStringLiteral("Quillset/");

constexpr QSettings::Format kFormat = QSettings::IniFormat;

// The integer a text begins with, after leading blanks: "2abc" is 2, "abc" and "" are 0.
// A number too long for an int is still no 0: it is clamped.
int leadingNumber(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace()) {
        ++i;
    }
    const bool negative = i < text.size() && text[i] == u'-';
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        ++i;
    }
    while (i < text.size() && text[i] == u'0') {
        ++i;
    }
    const qsizetype digits = i;
    while (i < text.size() && text[i] >= u'0' && text[i] <= u'9') {
        ++i;
    }
    const QString number = text.mid(digits, i - digits);
    if (number.isEmpty()) {
        return 0;
    }
    const int magnitude = number.size() > 9 ? INT_MAX : number.toInt();
    return negative ? -magnitude : magnitude;
}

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

int ShowAgainValue() {
    return leadingNumber(GetSetting(QStringLiteral("ShowAgain"), QStringLiteral("0")));
}
