#pragma once

#include "platform/COffThreadRunner.h"

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QVariantMap>

#include <memory>

class IMediaPlayer;
class IOpenCheck;

// org.mpris.MediaPlayer2.Player over the player. Methods answer at once and then run the
// player's own command, which may show one of its message boxes (the first or last song).
// Positions and lengths are in microseconds here, in milliseconds in the player. OpenUri is
// answered once check has looked at the file, away from the window's thread.
class CMprisPlayerAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ GetPlaybackStatus)
    Q_PROPERTY(QString LoopStatus READ GetLoopStatus WRITE SetLoopStatus)
    Q_PROPERTY(double Rate READ GetRate WRITE SetRate)
    Q_PROPERTY(bool Shuffle READ GetShuffle WRITE SetShuffle)
    Q_PROPERTY(QVariantMap Metadata READ GetMetadata)
    Q_PROPERTY(double Volume READ GetVolume WRITE SetVolume)
    Q_PROPERTY(qlonglong Position READ GetPosition)
    Q_PROPERTY(double MinimumRate READ GetRate)
    Q_PROPERTY(double MaximumRate READ GetRate)
    Q_PROPERTY(bool CanGoNext READ CanControl)
    Q_PROPERTY(bool CanGoPrevious READ CanControl)
    Q_PROPERTY(bool CanPlay READ CanControl)
    Q_PROPERTY(bool CanPause READ CanControl)
    Q_PROPERTY(bool CanSeek READ CanSeek)
    Q_PROPERTY(bool CanControl READ CanControl)

public:
    // The track id of the song at path, the same for the same path.
    static QDBusObjectPath TrackIdOf(const QString& path);
    static QDBusObjectPath NoTrack();

    // object is the D-Bus object the interface is exported on.
    CMprisPlayerAdaptor(QObject* object, IMediaPlayer& player,
                        std::shared_ptr<const IOpenCheck> check);

    // The bus the object is on, which OpenUri answers over.
    void SetBus(const QDBusConnection& bus) { m_bus = bus; }

    QString GetPlaybackStatus() const;
    QString GetLoopStatus() const;
    void SetLoopStatus(const QString& status);
    // The player has one speed.
    double GetRate() const { return 1.0; }
    void SetRate(double) {}
    bool GetShuffle() const;
    void SetShuffle(bool shuffle);
    QVariantMap GetMetadata() const;
    double GetVolume() const;
    void SetVolume(double volume);
    qlonglong GetPosition() const;
    // The previous and next buttons are never disabled: at either end they say so.
    bool CanControl() const { return true; }
    bool CanSeek() const;

public slots:
    void Next();
    void Previous();
    void Pause();
    void PlayPause();
    void Stop();
    void Play();
    void Seek(qlonglong Offset);
    void SetPosition(const QDBusObjectPath& TrackId, qlonglong Position);
    void OpenUri(const QString& Uri, const QDBusMessage& call);

signals:
    void Seeked(qlonglong Position);

private:
    // Runs a command of the player once the D-Bus call has been answered.
    template <typename F> void Later(F command);

    IMediaPlayer& m_player;
    // Shared with checks that may outlive the adaptor, stuck on a dead mount.
    std::shared_ptr<const IOpenCheck> m_check;
    COffThreadRunner m_runner;
    QDBusConnection m_bus{QString()};
};
