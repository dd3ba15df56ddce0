/*
 * Answers who the player is and what it can open from fixed values, AppInfo and MusicTypes, and
 * queues Raise and Quit on the event loop.
 */
#include "mpris/CMprisRootAdaptor.h"

#include "mpris/IMediaPlayer.h"
#include "platform/AppInfo.h"
#include "playlist/MusicTypes.h"

QStringList CMprisRootAdaptor::MimeTypes()
{
    return MusicTypes::MimeTypes();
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
    // MPRIS wants the desktop file's base name here, without the ".desktop" suffix.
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
