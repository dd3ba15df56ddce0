/*
 * Tries the given folders in order for Qt's Chinese texts and, once one loads, switches the
 * default locale as well.
 */
#include "app/CQtTranslations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace
{
const QString kQtBase = QStringLiteral("qtbase_zh_CN");
}

QStringList CQtTranslations::SearchDirs(const QString& programDir)
{
    return {QDir(programDir).filePath(QStringLiteral("translations")),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
}

QTranslator* CQtTranslations::Install(QCoreApplication& app, const QStringList& dirs)
{
    for (const QString& dir : dirs) {
        auto translator = std::make_unique<QTranslator>();
        // A failed load destroys this translator and leaves the locale as it was.
        if (!translator->load(kQtBase, dir))
            continue;
        translator->setParent(&app);
        QCoreApplication::installTranslator(translator.get());
        // Dates and sizes in the file dialog follow the interface's language too.
        QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
        // app is the parent by now; without release the unique_ptr would delete the installed
        // translator on return.
        return translator.release();
    }
    return nullptr;
}
