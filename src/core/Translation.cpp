// SPDX-License-Identifier: GPL-3.0-or-later
#include "Translation.h"

#include "ProgramFolder.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace {

// Holds the program's installed translator. QCoreApplication::installTranslator does not take
// ownership, so the translator must live here for as long as it is installed.
std::unique_ptr<QTranslator>& ours() {
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

// Holds Qt's own translation for the same language. It is set only when the program's translation
// was loaded.
std::unique_ptr<QTranslator>& qts() {
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

// "de_DE.UTF-8@euro" → "de_DE"; "C" and "POSIX" name no language.
QString languageOf(QString name) {
    // "sr_RS@latin" becomes "sr_RS" by the same two cuts. An empty name stays empty and is skipped
    // by add().
    name = name.section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0).trimmed();
    if (name == QLatin1String("C") || name == QLatin1String("POSIX")) {
        return {};
    }
    return name;
}

}  // namespace

QStringList Translation::userLanguages() {
    QStringList languages;
    const auto add = [&languages](const QString& name) {
        const QString language = languageOf(name);
        if (!language.isEmpty() && !languages.contains(language)) {
            languages << language;
        }
    };
    QString messages;
    // As gettext does, the first of these that is set and not empty names the message locale.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        messages = qEnvironmentVariable(variable);
        if (!messages.isEmpty()) {
            break;
        }
    }
    // As gettext: LANGUAGE counts unless the message locale is C.
    if (messages.isEmpty() || !languageOf(messages).isEmpty()) {
        // Example: LANGUAGE=fr:de with LANG=en_US.UTF-8 gives fr, de, en_US. Empty pieces from a
        // stray colon are dropped by add(), and so are repeats.
        for (const QString& name : qEnvironmentVariable("LANGUAGE").split(QLatin1Char(':'))) {
            add(name);
        }
    }
    add(messages);
    // The system's languages are asked only when no locale variable is set at all. LANG=C gives an
    // empty list, and install() then keeps English.
    if (languages.isEmpty() && messages.isEmpty()) {
        // Qt gives tags such as "de-DE". The dash becomes an underscore so the name reads like a
        // locale variable's.
        for (const QString& name : QLocale::system().uiLanguages()) {
            add(QString(name).replace(QLatin1Char('-'), QLatin1Char('_')));
        }
    }
    return languages;
}

QString Translation::install(const QStringList& languages, const QString& folder) {
    // Removing first means a second install replaces the previous translators instead of stacking
    // on them.
    remove();
    const QString where =
        folder.isEmpty() ? ProgramFolder::file(QStringLiteral("translations")) : folder;
    for (const QString& language : languages) {
        const QLocale locale(language);
        // English reached before any readable translation ends the search. ["en_GB", "de"] stays
        // English even when a German file exists.
        if (locale.language() == QLocale::English) {
            return {};  // the source texts
        }
        if (locale.language() == QLocale::C) {
            continue;  // a name Qt does not know
        }
        auto translator = std::make_unique<QTranslator>();
        // Tries "de_DE" then "de"; false for a file missing or not a translation.
        if (!translator->load(locale, QStringLiteral("quillset"), QStringLiteral("_"), where)) {
            continue;
        }
        QCoreApplication::installTranslator(translator.get());
        ours() = std::move(translator);
        auto qt = std::make_unique<QTranslator>();
        // Qt's file is optional: the program's translation stays installed when Qt's cannot be
        // loaded.
        if (qt->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            QCoreApplication::installTranslator(qt.get());
            qts() = std::move(qt);
        }
        return ours()->language();
    }
    return {};
}

void Translation::remove() {
    // The translator is removed from the application before it is destroyed, so the application
    // never keeps a pointer to a deleted one.
    for (auto* translator : {&ours(), &qts()}) {
        if (*translator) {
            QCoreApplication::removeTranslator(translator->get());
            translator->reset();
        }
    }
}
