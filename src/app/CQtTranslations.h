#pragma once

#include <QStringList>

class QCoreApplication;
class QTranslator;

// Qt's own texts (message box buttons, the file and folder dialogs) in Chinese, like the rest
// of the interface, whatever the system's locale.
class CQtTranslations
{
public:
    // Where the translations are looked for, first match wins: a "translations" folder beside
    // the executable (a portable copy may carry its own), then Qt's translations folder, where
    // Debian's qt6-translations-l10n puts them.
    static QStringList SearchDirs(const QString& programDir);
    // Loads qtbase_zh_CN from the first folder that holds it and installs it in app, which owns
    // it. Null when no folder holds it: Qt's texts then stay English and nothing else changes.
    static QTranslator* Install(QCoreApplication& app, const QStringList& dirs);
};
