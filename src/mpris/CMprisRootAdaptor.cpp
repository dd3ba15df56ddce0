#include "mpris/CMprisRootAdaptor.h"

#include "mpris/IMediaPlayer.h"
#include "platform/AppInfo.h"

QStringList CMprisRootAdaptor::MimeTypes()
{
    return {
        QStringLiteral("audio/mpeg"),     QStringLiteral("audio/x-mp3"),
        QStringLiteral("audio/x-wav"),    QStringLiteral("audio/wav"),
        QStringLiteral("audio/vnd.wave"), QStringLiteral("audio/x-ms-wma"),
    };
}

CMprisRootAdaptor::CMprisRootAdaptor(QObject* object, IMediaPlayer& player)
    : QDBusAbstractAdaptor(object), m_player(player)
{
}

QString CMprisRootAdaptor::Identity() const
{
    return AppInfo::ProductName();
}

QString CMprisRootAdaptor::DesktopEntry() const
{
    return QStringLiteral("sonvira");
}

QStringList CMprisRootAdaptor::SupportedUriSchemes() const
{
    return {QStringLiteral("file")};
}

void CMprisRootAdaptor::Raise()
{
    QMetaObject::invokeMethod(
        this, [this] { m_player.Raise(); }, Qt::QueuedConnection);
}

void CMprisRootAdaptor::Quit()
{
    QMetaObject::invokeMethod(
        this, [this] { m_player.Quit(); }, Qt::QueuedConnection);
}
