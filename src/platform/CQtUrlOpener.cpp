/*
 * Passes the URL to the desktop's registered handler for its scheme.
 */
#include "platform/CQtUrlOpener.h"

#include <QDesktopServices>
#include <QUrl>

void CQtUrlOpener::OpenUrl(const QUrl& url)
{
    QDesktopServices::openUrl(url);
}
