#include "platform/CDBusFileManager.h"

#include "base/FileName.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QStringList>

namespace
{
const QString kService = QStringLiteral("org.freedesktop.FileManager1");
const QString kObjectPath = QStringLiteral("/org/freedesktop/FileManager1");
const QString kInterface = QStringLiteral("org.freedesktop.FileManager1");
// A file manager that is being started on demand answers well within this.
constexpr int kCallTimeoutMs = 5000;
} // namespace

CDBusFileManager::CDBusFileManager(QObject* parent)
    : CDBusFileManager(QDBusConnection::sessionBus(), OpenUrl(), parent)
{
}

CDBusFileManager::CDBusFileManager(const QDBusConnection& bus, OpenUrl openUrl, QObject* parent)
    : QObject(parent), m_bus(bus), m_openUrl(std::move(openUrl))
{
    if (!m_openUrl)
        m_openUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}

void CDBusFileManager::ShowItem(const QString& path)
{
    if (!m_bus.isConnected()) {
        OpenFolderOf(path);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kObjectPath, kInterface,
                                                       QStringLiteral("ShowItems"));
    call << QStringList{FileName::ToUrl(path).toString(QUrl::FullyEncoded)} << QString();
    // Asynchronous: a file manager being started must not freeze the player.
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, kCallTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, path](QDBusPendingCallWatcher* w) {
                if (w->isError())
                    OpenFolderOf(path);
                w->deleteLater();
            });
}

void CDBusFileManager::OpenFolderOf(const QString& path)
{
    // Cut by hand: QFileInfo would take the name through Qt's lossy encoding.
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    m_openUrl(FileName::ToUrl(slash > 0 ? path.left(slash) : QStringLiteral("/")));
}
