#include "player/CPlayer.h"

#include "audio/IAudioOutput.h"
#include "base/PlayMode.h"
#include "playlist/CAlbumTracks.h"
#include "playlist/CPlayOrder.h"
#include "playlist/CTrackEntry.h"
#include "settings/CSettings.h"
#include "settings/CSoundSettings.h"
#include "tag/CTagReader.h"

#include <QHash>

#include <algorithm>
#include <ctime>

CPlayer::CPlayer(AudioOutputKind output, QObject* parent) : QObject(parent), m_mci(output)
{
    ConnectDevice();
}

CPlayer::CPlayer(std::unique_ptr<IAudioOutput> output, QObject* parent)
    : QObject(parent), m_mci(std::move(output))
{
    ConnectDevice();
}

void CPlayer::ConnectDevice()
{
    connect(&m_mci, &CMci::ended, this, &CPlayer::OnSongEnded, Qt::QueuedConnection);
    connect(&m_mci, &CMci::nearingEnd, this, &CPlayer::QueueNextSong, Qt::QueuedConnection);
    connect(&m_mci, &CMci::lengthChanged, this, &CPlayer::lengthChanged, Qt::QueuedConnection);
    connect(
        &m_mci, &CMci::outputAvailable, this,
        [this](bool available) {
            if (m_bOutputLost == !available)
                return;
            m_bOutputLost = !available;
            emit outputAvailabilityChanged();
            emit stateChanged();
        },
        Qt::QueuedConnection);
    connect(&m_mci, &CMci::trackContinued, this, &CPlayer::OnTrackContinued);
    connect(&m_scanner, &CFolderScanner::eventsFound, this, &CPlayer::OnScanEvents);
    connect(&m_scanner, &CFolderScanner::finished, this, &CPlayer::scanFinished);
    connect(&m_playlistLoader, &CPlaylistLoader::loaded, this, &CPlayer::AwaitPlaylist);
}

CPlayer::~CPlayer() = default;

void CPlayer::ApplySettings(const CSettings& settings)
{
    m_nPlayMode = settings.nPlayMode;
    SetVolume(settings.nVolume);
    m_strLastSong = settings.strLastSong;
    m_bLastSongFunctional = settings.bLastSongFunctional;
}

void CPlayer::StoreSettings(CSettings& settings) const
{
    settings.nPlayMode = m_nPlayMode;
    settings.nVolume = m_nVolume;
    settings.strLastSong = m_strLastSong;
    settings.bLastSongFunctional = m_bLastSongFunctional;
}

void CPlayer::SetPaths(CPathList paths)
{
    m_arrPaths = std::move(paths);
    m_pathIndex.Rebuild(m_arrPaths);
}

int CPlayer::IsInPlaylist(QString path) const
{
    const CPathList::Key key(path);
    return IsInPlaylist(key.Form());
}

int CPlayer::IsInPlaylist(const CPathList::Stored& path) const
{
    m_pathIndex.Sync(m_arrPaths);
    return m_pathIndex.Contains(m_arrPaths, path) ? 1 : 0;
}

bool CPlayer::AppendIfNew(const QString& path)
{
    // The path is turned into its stored form once, for both the look-up and the append.
    const CPathList::Key key(path);
    return AppendIfNew(key.Form());
}

bool CPlayer::AppendIfNew(const CPathList::Stored& path)
{
    if (IsInPlaylist(path))
        return false;
    m_arrPaths.append(path);
    return true;
}

void CPlayer::AppendPaths(const QStringList& paths)
{
    QStringList entries;
    for (const QStringList& tracks : CAlbumTracks::EntriesWithin(paths))
        entries += tracks;
    AppendEntries(entries);
}

void CPlayer::AppendEntries(const QStringList& entries)
{
    AwaitPlaylist();
    bool added = false;
    for (const QString& entry : entries)
        added = AppendIfNew(entry) || added;
    if (added)
        emit listChanged();
}

void CPlayer::AddSingleFile(const QString& path)
{
    AwaitPlaylist();
    const QStringList entries = CAlbumTracks::EntriesWithin({path}).constFirst();
    if (!entries.isEmpty() &&
        std::all_of(entries.begin(), entries.end(),
                    [this](const QString& entry) { return IsInPlaylist(entry) != 0; })) {
        emit alreadyListed(path);
        return;
    }
    AppendEntries(entries);
}

void CPlayer::RemoveEntry(const QString& path)
{
    m_pathIndex.Sync(m_arrPaths);
    if (m_arrPaths.removeOne(path))
        m_pathIndex.Removed();
}

void CPlayer::ClearPaths()
{
    m_arrPaths.clear();
    m_pathIndex.Clear();
}

void CPlayer::RemoveMissing(const QHash<QString, int>& missing)
{
    if (missing.isEmpty())
        return;
    // Counting first and removing in one pass keeps a long list linear.
    QHash<QString, int> toRemove = missing;
    CPathList kept;
    for (const QString& path : m_arrPaths) {
        const auto it = toRemove.find(path);
        if (it != toRemove.end() && it.value() > 0) {
            --it.value();
            continue;
        }
        kept.append(path);
    }
    kept.squeeze();
    SetPaths(std::move(kept));
}

void CPlayer::LoadPlaylist(const QString& filePath, bool later)
{
    m_arrPaths.clear();
    if (later)
        m_playlistLoader.Start(filePath);
    else
        TakePlaylist(CPlaylistFile::Load(filePath));
}

void CPlayer::AwaitPlaylist()
{
    if (!IsPlaylistPending())
        return;
    TakePlaylist(m_playlistLoader.Take());
    // An exit during the load wants the list for its save, not the song played.
    if (!m_bClosed)
        ResumeLastSong();
}

void CPlayer::TakePlaylist(CPlaylistFile::Result result)
{
    SetPaths(std::move(result.paths));
    emit playlistTaken(result.status);
}

void CPlayer::Close()
{
    m_bClosed = true;
    m_mci.SetFollowingTrack({}, {});
}

bool CPlayer::StartFolderScan(const QString& folder)
{
    AwaitPlaylist();
    if (m_scanner.IsRunning())
        return false;
    m_strScanFolder = folder;
    m_pathIndex.Sync(m_arrPaths);
    // The worker gets its own copy of the index, to pass over folders already in the
    // playlist; every found file is tested again here against the live playlist.
    if (!m_scanner.Start(m_strScanFolder, m_arrPaths, m_pathIndex))
        return false;
    emit scanStarted();
    return true;
}

void CPlayer::OnScanEvents(const ScanBatch& events)
{
    CScanProgress progress;
    progress.firstAdded = m_arrPaths.size();
    for (qsizetype i = 0; i < events.size(); ++i) {
        switch (events.kinds.at(i)) {
        case ScanEvent::Kind::EnterFolder:
            progress.enteredFolder = true;
            progress.anyFolderStep = true;
            progress.lastStepEntered = true;
            progress.lastWasFile = false;
            break;
        case ScanEvent::Kind::LeaveFolder:
            progress.anyFolderStep = true;
            progress.lastStepEntered = false;
            progress.lastWasFile = false;
            break;
        case ScanEvent::Kind::Found:
            if (AppendIfNew(events.paths.StoredAt(i)))
                progress.lastWasFile = true;
            break;
        }
    }
    emit scanProgress(progress);
}

void CPlayer::SetPlayMode(int mode)
{
    if (!PlayMode::IsValid(mode))
        return;
    m_nPlayMode = mode;
    // What follows was chosen by the old mode.
    m_mci.CancelNext();
    ArmFollowingTrack();
    emit playModeChanged(mode);
    emit stateChanged();
}

QString CPlayer::GetNextSong()
{
    AwaitPlaylist();
    // Seeded with the time in whole seconds on every call, so two draws within one second
    // pick the same entry.
    return CPlayOrder::NextSong(m_nPlayMode, m_arrPaths, m_mci.GetPath(),
                                static_cast<quint32>(std::time(nullptr)));
}

bool CPlayer::OpenSong(const QString& path)
{
    CAudioError error;
    if (OpenOnDevice(path, &error)) {
        TakeSongGain();
        return true;
    }
    // The song could not start: the player goes idle and stays usable.
    Stop();
    emit openFailed(error);
    return false;
}

void CPlayer::ApplySoundSettings(const CSoundSettings& settings)
{
    SetReplayGain(
        static_cast<ReplayGainMode>(std::clamp(settings.nReplayGain, 0, CSoundSettings::kLastMode)),
        settings.dPreamp);
    EqualizerSettings equalizer;
    equalizer.enabled = settings.bEqualizer != 0;
    equalizer.preampDb = static_cast<float>(settings.dEqPreamp);
    for (int band = 0; band < EqualizerSettings::kBandCount; ++band)
        equalizer.gainsDb[band] = static_cast<float>(settings.arrEqBands[band]);
    SetEqualizer(equalizer);
}

void CPlayer::SetReplayGain(ReplayGainMode mode, double preampDb)
{
    const bool read = m_replayGainMode != mode;
    m_replayGainMode = mode;
    m_dReplayGainPreamp = preampDb;
    if (!m_mci.IsOpen())
        return;
    if (read)
        TakeSongGain();
    else
        ApplySongGain();
}

CReplayGainReader::Result CPlayer::ReadSongGain(const QString& path) const
{
    const std::optional<CTrackEntry> track = CTrackEntry::FromEntry(path);
    if (!track)
        return CReplayGainReader::ReadWithin(path, CTagReader::kWindowBound);
    // A track's own gain is in its sheet; the album's there too, or else in the image's tags,
    // which speak for the whole image.
    CReplayGainReader::Result result;
    const std::shared_ptr<const CCueSheet> sheet = m_titles.SheetAt(track->sheet);
    const CCueSheet::Track* found = sheet ? sheet->FindTrack(track->number) : nullptr;
    if (!found)
        return result;
    result.gains = {found->replayGain.gainDb, found->replayGain.peak, sheet->AlbumGain().gainDb,
                    sheet->AlbumGain().peak};
    if (!result.gains.albumGainDb) {
        const ReplayGainTags image =
            CReplayGainReader::ReadWithin(track->image, CTagReader::kWindowBound).gains;
        // The image's track gain is the whole image's too.
        result.gains.albumGainDb = image.albumGainDb ? image.albumGainDb : image.trackGainDb;
        result.gains.albumPeak = image.albumGainDb ? image.albumPeak : image.trackPeak;
    }
    // The tracks of one image are of one album, whatever the sheet calls it.
    result.album = track->sheet;
    return result;
}

void CPlayer::TakeSongGain()
{
    m_songGain = {};
    m_bAlbumAround = false;
    if (m_replayGainMode != ReplayGainMode::Off) {
        const QString path = m_mci.GetPath();
        const CReplayGainReader::Result song = m_replayGainSource(path);
        m_songGain = song.gains;
        const qsizetype at = m_replayGainMode == ReplayGainMode::Auto && !song.album.isEmpty()
                                 ? m_arrPaths.indexOf(path)
                                 : -1;
        if (at >= 0) {
            for (const qsizetype neighbour : {at - 1, at + 1}) {
                if (neighbour >= 0 && neighbour < m_arrPaths.size() &&
                    m_replayGainSource(m_arrPaths.at(neighbour)).album == song.album) {
                    m_bAlbumAround = true;
                    break;
                }
            }
        }
    }
    ApplySongGain();
}

void CPlayer::ApplySongGain()
{
    ReplayGainMode mode = m_replayGainMode;
    if (mode == ReplayGainMode::Auto)
        mode = m_bAlbumAround ? ReplayGainMode::Album : ReplayGainMode::Track;
    m_mci.SetReplayGain(CReplayGain::Factor(m_songGain, mode, m_dReplayGainPreamp));
}

std::optional<TrackSpanAt> CPlayer::SpanOf(const CTrackEntry& track) const
{
    const std::shared_ptr<const CCueSheet> sheet = m_titles.SheetAt(track.sheet);
    const CCueSheet::Track* found = sheet ? sheet->FindTrack(track.number) : nullptr;
    if (!found)
        return std::nullopt;
    const qsizetype index = found - sheet->Tracks().constData();
    return [sheet, index](int rate) { return sheet->SpanOf(index, rate); };
}

void CPlayer::SetSheetEncoding(const QString& sheet, std::optional<TextEncoding> encoding)
{
    m_titles.SetEncoding(sheet, encoding);
    emit sheetEncodingChanged(sheet);
}

bool CPlayer::OpenOnDevice(const QString& path, CAudioError* error)
{
    const std::optional<CTrackEntry> track = CTrackEntry::FromEntry(path);
    if (!track)
        return m_mci.Open(path, error);
    // The sheet may have been mended since it was last read.
    m_titles.Forget(track->sheet);
    const std::optional<TrackSpanAt> span = SpanOf(*track);
    if (!span) {
        // The image may still be there; it is the sheet that no longer tells the track.
        *error = {CAudioError::Cause::Missing, track->sheet,
                  QStringLiteral("no track %1").arg(track->number)};
        return false;
    }
    return m_mci.OpenTrack(path, track->image, *span, error);
}

void CPlayer::ArmFollowingTrack()
{
    // Only the sequential mode knows the next song ahead; the others draw or repeat it. A song
    // that is no track has nothing to follow in its file, so the list is not even looked at.
    const std::optional<CTrackEntry> current = CTrackEntry::FromEntry(m_mci.GetPath());
    const QString next =
        current && m_nPlayMode == PlayMode::Sequential && !m_bClosed && m_mci.IsOpen()
            ? GetNextSong()
            : QString();
    const std::optional<CTrackEntry> following = CTrackEntry::FromEntry(next);
    std::optional<TrackSpanAt> span;
    if (following && current->image == following->image && current->sheet == following->sheet)
        span = SpanOf(*following);
    if (span)
        m_mci.SetFollowingTrack(next, *span);
    else
        m_mci.SetFollowingTrack({}, {});
}

void CPlayer::OnTrackContinued()
{
    // As at the end of a song whose next song opened, without the open.
    const QString now = m_mci.GetPath();
    emit songEnded(now);
    emit songStarted();
    m_strLastSong = now;
    TakeSongGain();
    emit stateChanged();
    ArmFollowingTrack();
}

bool CPlayer::PlaySong(const QString& path)
{
    if (!OpenSong(path))
        return false;
    PlayCurrent();
    return true;
}

void CPlayer::OpenAndPlay(const QString& path)
{
    AwaitPlaylist();
    m_strTitle = path;
    PlaySong(path);
}

void CPlayer::PlayCurrent()
{
    m_mci.Play();
    m_mci.SetVolume(m_nVolume);
    StartedPlaying();
}

void CPlayer::QueueNextSong()
{
    // What follows is chosen after the song heard now.
    TakeHeardAdvance();
    // Stale news (a stop, another song, a seek came first) finds nothing to do here: the device
    // refuses a queue for a file that has ended or already has one.
    if (!m_mci.QueuedPath().isEmpty())
        return;
    const bool follows = m_bInHand && !m_bClosed && m_nPlayMode != PlayMode::Manual &&
                         m_mci.IsOpen() && !m_mci.IsAtEnd();
    const QString next = follows ? GetNextSong() : QString();
    // A track of an album image opens with its span, or plays on from the track before it.
    if (next.isEmpty() || CTrackEntry::FromEntry(next) || !m_mci.QueueNext(next))
        m_mci.NothingFollows();
}

void CPlayer::TakeHeardAdvance()
{
    // The song queued to follow is heard now: the song changed without a new open.
    if (!m_mci.TakeAdvance())
        return;
    // Its own ReplayGain from here on, as soon as its change is seen.
    TakeSongGain();
    emit songEnded(m_mci.GetPath());
    StartedPlaying();
}

void CPlayer::StartedPlaying()
{
    m_bInHand = true;
    m_bPlaying = 1;
    m_bPaused = false;
    emit songStarted();
    m_strLastSong = m_mci.GetPath();
    UpdatePauseButton();
    emit stateChanged();
    ArmFollowingTrack();
}

void CPlayer::UpdatePauseButton()
{
    m_bCanPause = m_bPlaying != 0;
}

void CPlayer::OnPause()
{
    if (!m_bPaused) {
        m_mci.Pause();
        m_bPlaying = 0;
    } else {
        m_mci.Resume();
        m_bPlaying = 1;
    }
    m_bPaused = !m_bPaused;
    emit stateChanged();
}

void CPlayer::Stop()
{
    m_mci.Stop();
    m_strTitle.clear();
    m_bInHand = false;
    m_bPlaying = 0;
    UpdatePauseButton();
    emit stopped();
    emit stateChanged();
}

void CPlayer::OnPrev()
{
    // With duplicate entries a later match moves back again, as the walk always did.
    for (qsizetype i = m_arrPaths.indexOf(m_mci.GetPath()); i >= 0;
         i = m_arrPaths.indexOf(m_mci.GetPath(), i + 1)) {
        if (i == 0) {
            emit boundaryReached(Boundary::First);
        } else {
            if (!PlaySong(m_arrPaths.at(i - 1)))
                return;
        }
    }
}

void CPlayer::OnNext()
{
    const qsizetype i = m_arrPaths.indexOf(m_mci.GetPath());
    if (i < 0)
        return;
    if (i == m_arrPaths.size() - 1) {
        emit boundaryReached(Boundary::Last);
        return;
    }
    PlaySong(m_arrPaths.at(i + 1));
}

void CPlayer::OnSongEnded()
{
    // The news may be stale (a stop came first, or another song opened): then the check below
    // finds nothing to do, or no song is in hand. Once closed, the song in hand plays out alone.
    if (m_bInHand && !m_bClosed)
        PlayOnIfEnded();
}

void CPlayer::PlayOnIfEnded()
{
    TakeHeardAdvance();
    // The song has ended when the device says it reached the end of the media, or when
    // nothing is open any more.
    if (m_mci.IsOpen() && !m_mci.IsAtEnd())
        return;
    const QString next = GetNextSong();
    emit songEnded(next);
    if (next.isEmpty()) {
        m_mci.Stop();
        m_bPlaying = 0;
        emit stateChanged();
        return;
    }
    PlaySong(next);
}

void CPlayer::SeekToRatio(double share)
{
    if (!m_mci.IsOpen())
        return;
    const quint32 length = m_mci.GetStatus(CMci::MCI_STATUS_LENGTH);
    // Bounded, since a negative or oversized double converted to quint32 is undefined.
    const double ratio = std::clamp(share, 0.0, 1.0);
    const auto target = static_cast<quint32>(static_cast<double>(length) * ratio);
    m_mci.Seek(target);
    // A song that followed without a gap and was heard just now is the one moved.
    TakeHeardAdvance();
    m_mci.Resume();
    m_mci.Play();
    // The seek leaves the sound playing, so the player says so too.
    m_bPlaying = 1;
    m_bPaused = false;
    UpdatePauseButton();
    emit stateChanged();
    emit seeked();
}

void CPlayer::ResumeLastSong()
{
    if (!m_bLastSongFunctional || m_strLastSong.isEmpty())
        return;
    OpenAndPlay(m_strLastSong);
    const quint32 length = m_mci.GetStatus(CMci::MCI_STATUS_LENGTH);
    if (m_nResumePosition > 0 && m_nResumePosition < length && m_mci.GetPath() == m_strLastSong)
        SeekToRatio(static_cast<double>(m_nResumePosition) / length);
}

QString CPlayer::IdleSong() const
{
    const QString current = m_mci.GetPath();
    if (!current.isEmpty())
        return current;
    if (const QString cursor = m_cursorSong ? m_cursorSong() : QString(); !cursor.isEmpty())
        return cursor;
    if (!m_strLastSong.isEmpty())
        return m_strLastSong;
    return m_arrPaths.value(0);
}

void CPlayer::SetVolume(int volume)
{
    const int clamped = std::clamp(volume, 0, 1000);
    m_mci.SetVolume(clamped);
    if (clamped == m_nVolume)
        return;
    m_nVolume = clamped;
    emit volumeChanged(m_nVolume);
}

const CTagInfo& CPlayer::CurrentTags() const
{
    const QString path = CurrentPath();
    if (path != m_tagsPath) {
        m_tagsPath = path;
        // A track's image holds the whole album: the sheet names the track, not the tags.
        m_currentTags = path.isEmpty() || CTrackEntry::IsTrack(path)
                            ? CTagInfo()
                            : CTagReader::ReadWithin(path, CTagReader::kWindowBound);
    }
    return m_currentTags;
}
