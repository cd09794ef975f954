// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// The program's texts in the user's language, read from the .qm files of the program folder's
// "translations" folder. Texts other programs read (CSV header, JSON keys, statuses, settings
// keys, the toolkit's messages) are never translated.
class Translation {
public:
    // The languages the user asked for, first choice first: LANGUAGE's list, then LC_ALL,
    // LC_MESSAGES or LANG, as gettext reads them; the system's UI languages when none is set.
    static QStringList userLanguages();

    // Installs the first of the languages with a readable translation in the folder (by
    // default the program folder's) and Qt's own for it; English, the texts' source, stops
    // the search. Returns the language installed, empty for English. A missing or unreadable
    // file is passed over: the texts stay English.
    static QString install(const QStringList& languages = userLanguages(),
                           const QString& folder = {});

    // Takes the installed translation away again: English.
    static void remove();
};
