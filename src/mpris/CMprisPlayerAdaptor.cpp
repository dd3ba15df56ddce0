/*
 * Turns MPRIS property access and method calls into calls on an IMediaPlayer. Getters read the
 * player on the spot, so no song data is cached here. Transport commands go through Later and
 * reach the player from the event loop once the slot has returned, while OpenUri has its argument
 * checked by m_runner and answers from the callback. Since the player may have moved on by the
 * time a queued command runs, Seek and SetPosition test the open song inside the queued part.
 */
#include "mpris/CMprisPlayerAdaptor.h"

#include "base/FileName.h"
#include "mpris/CMprisPlayMode.h"
#include "mpris/IMediaPlayer.h"
#include "platform/CDelayedReply.h"
#include "platform/IOpenCheck.h"
#include "playlist/CTrackEntry.h"

#include <QCryptographicHash>

#include <algorithm>
#include <cmath>

namespace
{
// MPRIS counts in microseconds and the player in milliseconds: multiply on the way out, divide on
// the way in.
constexpr qint64 kMicrosPerMs = 1000;
}

// SetPosition compares a client's id with one made here from the open path, so published and
// compared ids must both come from this function.
QDBusObjectPath CMprisPlayerAdaptor::TrackIdOf(const QString& path)
{
    // An object path takes only [A-Za-z0-9_] in its elements; a digest of the path fits and
    // stays the same across calls.
    const QByteArray digest =
        QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Md5).toHex();
    return QDBusObjectPath(QStringLiteral("/org/sonvira/track/") + QString::fromLatin1(digest));
}

QDBusObjectPath CMprisPlayerAdaptor::NoTrack()
{
    return QDBusObjectPath(QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack"));
}

CMprisPlayerAdaptor::CMprisPlayerAdaptor(QObject* object, IMediaPlayer& player,
                                         std::shared_ptr<const IOpenCheck> check)
    : QDBusAbstractAdaptor(object), m_player(player), m_check(std::move(check))
{
}

// The command is posted to this object, so Qt discards it if the adaptor is destroyed before the
// event loop gets to it. That is what lets the lambdas capture this.
template <typename F> void CMprisPlayerAdaptor::Later(F command)
{
    QMetaObject::invokeMethod(this, std::move(command), Qt::QueuedConnection);
}

QString CMprisPlayerAdaptor::GetPlaybackStatus() const
{
    switch (m_player.PlaybackStatus()) {
    case IMediaPlayer::Status::Playing:
        return QStringLiteral("Playing");
    case IMediaPlayer::Status::Paused:
        return QStringLiteral("Paused");
    case IMediaPlayer::Status::Stopped:
        break;
    }
    return QStringLiteral("Stopped");
}

QString CMprisPlayerAdaptor::GetLoopStatus() const
{
    return CMprisPlayMode::LoopStatusOf(m_player.PlayMode());
}

void CMprisPlayerAdaptor::SetLoopStatus(const QString& status)
{
    const int mode = m_player.PlayMode();
    const int wanted = CMprisPlayMode::WithLoopStatus(mode, status);
    // WithLoopStatus returns mode itself for a status it does not know, so such a request ends
    // here without touching the player.
    if (wanted != mode)
        m_player.SetPlayMode(wanted);
}

bool CMprisPlayerAdaptor::GetShuffle() const
{
    return CMprisPlayMode::ShuffleOf(m_player.PlayMode());
}

void CMprisPlayerAdaptor::SetShuffle(bool shuffle)
{
    const int mode = m_player.PlayMode();
    const int wanted = CMprisPlayMode::WithShuffle(mode, shuffle);
    if (wanted != mode)
        m_player.SetPlayMode(wanted);
}

QVariantMap CMprisPlayerAdaptor::GetMetadata() const
{
    const QString path = m_player.CurrentPath();
    if (path.isEmpty())
        return {{QStringLiteral("mpris:trackid"), QVariant::fromValue(NoTrack())}};
    const QString notice = m_player.TitleNotice();
    // A track of an album image is told by its sheet; its file is the image. Any other song by
    // its tags, and by its file name where they give no title.
    const std::optional<CTrackTexts> track = m_player.TrackTexts();
    // Tags stay empty for an album image track, so when its sheet gives no title the tag branch
    // below fails too and the file name remains.
    const CTagInfo tags = track ? CTagInfo() : m_player.Tags();
    const QString file = CTrackEntry::FileOf(path);
    // "/music/a.flac" has its last slash at 6, so mid(7) gives "a.flac". Without a slash,
    // lastIndexOf gives -1 and the whole string is used.
    QString title = FileName::Display(file.mid(file.lastIndexOf(QLatin1Char('/')) + 1));
    if (track && !track->title.isEmpty())
        title = track->title;
    else if (!tags.title.isEmpty())
        title = tags.title;
    // The id is made from the full path, the url from the file part alone. A notice replaces just
    // the title, whatever its source; the other entries still describe the song.
    QVariantMap metadata{
        {QStringLiteral("mpris:trackid"), QVariant::fromValue(TrackIdOf(path))},
        {QStringLiteral("xesam:url"), QString::fromLatin1(FileName::ToUrl(file).toEncoded())},
        {QStringLiteral("xesam:title"), notice.isEmpty() ? title : notice},
    };
    if (track) {
        metadata.insert(QStringLiteral("xesam:trackNumber"), track->number);
        if (!track->performer.isEmpty())
            metadata.insert(QStringLiteral("xesam:artist"), QStringList{track->performer});
        if (!track->album.isEmpty())
            metadata.insert(QStringLiteral("xesam:album"), track->album);
    } else {
        if (!tags.artist.isEmpty())
            metadata.insert(QStringLiteral("xesam:artist"), QStringList{tags.artist});
        if (!tags.album.isEmpty())
            metadata.insert(QStringLiteral("xesam:album"), tags.album);
        if (tags.track > 0)
            metadata.insert(QStringLiteral("xesam:trackNumber"), tags.track);
    }
    const QString lyrics = m_player.LyricsText();
    if (!lyrics.isEmpty())
        metadata.insert(QStringLiteral("xesam:asText"), lyrics);
    // An unknown or zero length is left out rather than sent as 0. A song of 215000 ms is sent as
    // 215000000.
    const qint64 length = m_player.LengthMs();
    if (length > 0)
        metadata.insert(QStringLiteral("mpris:length"),
                        QVariant::fromValue<qlonglong>(length * kMicrosPerMs));
    return metadata;
}

double CMprisPlayerAdaptor::GetVolume() const
{
    return m_player.Volume();
}

void CMprisPlayerAdaptor::SetVolume(double volume)
{
    // NaN would slip through the clamp and come out as silence.
    if (!std::isfinite(volume))
        return;
    // Out-of-range values are pulled to the nearest end, so 1.5 sets 1.0 and -0.2 sets 0.0.
    m_player.SetVolume(std::clamp(volume, 0.0, 1.0));
}

qlonglong CMprisPlayerAdaptor::GetPosition() const
{
    return m_player.PositionMs() * kMicrosPerMs;
}

bool CMprisPlayerAdaptor::CanSeek() const
{
    return !m_player.CurrentPath().isEmpty() && m_player.LengthMs() > 0;
}

void CMprisPlayerAdaptor::Next()
{
    Later([this] { m_player.Next(); });
}

void CMprisPlayerAdaptor::Previous()
{
    Later([this] { m_player.Previous(); });
}

void CMprisPlayerAdaptor::Pause()
{
    Later([this] { m_player.Pause(); });
}

void CMprisPlayerAdaptor::PlayPause()
{
    Later([this] { m_player.PlayPause(); });
}

void CMprisPlayerAdaptor::Stop()
{
    Later([this] { m_player.Stop(); });
}

void CMprisPlayerAdaptor::Play()
{
    Later([this] { m_player.Play(); });
}

void CMprisPlayerAdaptor::Seek(qlonglong Offset)
{
    Later([this, Offset] {
        if (!CanSeek())
            return;
        // At 5000 ms an Offset of -8000000 gives 5000 - 8000 = -3000, which the max below turns
        // into 0, the start of the song.
        const qint64 target = m_player.PositionMs() + Offset / kMicrosPerMs;
        // Past the end the song is over: on to the next one.
        if (target > m_player.LengthMs())
            m_player.Next();
        else
            m_player.SeekTo(std::max<qint64>(target, 0));
    });
}

void CMprisPlayerAdaptor::SetPosition(const QDBusObjectPath& TrackId, qlonglong Position)
{
    // TrackId is captured as a copy, because the reference is no longer valid when the queued
    // command runs.
    Later([this, TrackId, Position] {
        // A request meant for a song that is no longer open is stale.
        if (!CanSeek() || TrackId != TrackIdOf(m_player.CurrentPath()))
            return;
        const qint64 target = Position / kMicrosPerMs;
        // The sign is tested on Position, not target: -500 / 1000 truncates to 0 and would pass as
        // the start. Unlike Seek, a value out of range is ignored, neither clamped nor taken as a
        // skip.
        if (Position < 0 || target > m_player.LengthMs())
            return;
        m_player.SeekTo(target);
    });
}

void CMprisPlayerAdaptor::OpenUri(const QString& Uri, const QDBusMessage& call)
{
    // The callback keeps its own copy of reply, so the call can be answered after this function
    // has returned. The check lambda captures no this and holds a share of m_check, so it does not
    // depend on the adaptor's lifetime.
    const CDelayedReply reply(m_bus, call);
    const bool started = m_runner.Run<IOpenCheck::Verdict>(
        [check = m_check, Uri] { return check->CheckUri(Uri); },
        [this, reply](const IOpenCheck::Verdict& verdict) {
            if (!verdict.IsAccepted()) {
                reply.Refuse(QDBusError::InvalidArgs, verdict.refusal);
                return;
            }
            // Answered before the files are opened, since OpenPaths may show a message box and
            // would keep the caller waiting.
            reply.Accept();
            m_player.OpenPaths({verdict.path});
        });
    if (!started)
        reply.RefuseBusy();
}
