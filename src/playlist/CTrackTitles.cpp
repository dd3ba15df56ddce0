/*
 * Turns a track entry into display names by way of its cue sheet. RowName and SongName go through
 * TextsOf, which takes the entry apart and gets the sheet from SheetAt, where a map by path spares
 * repeated loads. Changing a path's encoding drops its sheet from that map, so the next query
 * loads it again.
 */
#include "playlist/CTrackTitles.h"

#include "base/FileName.h"
#include "playlist/CCueLocator.h"

std::shared_ptr<const CCueSheet> CTrackTitles::SheetAt(const QString& path) const
{
    auto it = m_sheets.find(path);
    if (it == m_sheets.end()) {
        std::optional<CCueSheet> sheet = CCueLocator::LoadWithin(path, EncodingOf(path));
        it = m_sheets.insert(path, sheet ? std::make_shared<const CCueSheet>(std::move(*sheet))
                                         : nullptr);
    }
    return it.value();
}

std::optional<TextEncoding> CTrackTitles::EncodingOf(const QString& path) const
{
    const auto it = m_encodings.constFind(path);
    return it == m_encodings.cend() ? std::nullopt : std::optional<TextEncoding>(it.value());
}

void CTrackTitles::SetEncoding(const QString& path, std::optional<TextEncoding> encoding)
{
    if (encoding)
        m_encodings.insert(path, *encoding);
    else
        m_encodings.remove(path);
    Forget(path);
}

std::optional<CTrackTexts> CTrackTitles::TextsOf(const QString& entry) const
{
    if (!CTrackEntry::IsTrack(entry))
        return std::nullopt;
    const std::optional<CTrackEntry> track = CTrackEntry::FromEntry(entry);
    const std::shared_ptr<const CCueSheet> sheet = track ? SheetAt(track->sheet) : nullptr;
    const CCueSheet::Track* found = sheet ? sheet->FindTrack(track->number) : nullptr;
    if (!found)
        return std::nullopt;
    return CTrackTexts{found->number, found->title,
                       found->performer.isEmpty() ? sheet->Performer() : found->performer,
                       sheet->Title()};
}

QString CTrackTitles::RowName(const QString& entry) const
{
    const std::optional<CTrackEntry> track = CTrackEntry::FromEntry(entry);
    if (!track)
        return {};
    const std::optional<CTrackTexts> texts = TextsOf(entry);
    // Without a slash lastIndexOf gives -1, so the slice starts at 0 and keeps the whole name.
    const QString image = track->image.sliced(track->image.lastIndexOf(u'/') + 1);
    const QString title =
        texts && !texts->title.isEmpty() ? texts->title : FileName::Display(image);
    // Track 3 gives "03" and track 100 stays "100". The title goes in last, so a "%1" inside it is
    // not taken for a placeholder.
    return QStringLiteral("%1 %2").arg(track->number, 2, 10, QLatin1Char('0')).arg(title);
}

QString CTrackTitles::SongName(const QString& entry) const
{
    const std::optional<CTrackTexts> texts = TextsOf(entry);
    // Plain paths end here, and so do tracks whose sheet cannot be read or lacks their number;
    // those are named by their image, without a track number.
    if (!texts)
        return FileName::Display(CTrackEntry::FileOf(entry));
    const QString title = RowName(entry);
    return texts->performer.isEmpty() ? title : title + QStringLiteral(" - ") + texts->performer;
}
