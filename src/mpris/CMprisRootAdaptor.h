#pragma once

#include <QDBusAbstractAdaptor>
#include <QStringList>

class IMediaPlayer;

// org.mpris.MediaPlayer2: who the player is, and Raise and Quit. Both commands run after the
// caller has had its answer.
class CMprisRootAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(bool CanQuit READ CanQuit)
    Q_PROPERTY(bool CanRaise READ CanRaise)
    Q_PROPERTY(bool HasTrackList READ HasTrackList)
    Q_PROPERTY(QString Identity READ Identity)
    Q_PROPERTY(QString DesktopEntry READ DesktopEntry)
    Q_PROPERTY(QStringList SupportedUriSchemes READ SupportedUriSchemes)
    Q_PROPERTY(QStringList SupportedMimeTypes READ SupportedMimeTypes)

public:
    // The types the player offers to open, as its desktop entry lists them.
    static QStringList MimeTypes();

    // object is the D-Bus object the interface is exported on.
    CMprisRootAdaptor(QObject* object, IMediaPlayer& player);

    bool CanQuit() const { return true; }
    bool CanRaise() const { return true; }
    bool HasTrackList() const { return false; }
    QString Identity() const;
    QString DesktopEntry() const;
    QStringList SupportedUriSchemes() const;
    QStringList SupportedMimeTypes() const { return MimeTypes(); }

public slots:
    void Raise();
    void Quit();

private:
    IMediaPlayer& m_player;
};
