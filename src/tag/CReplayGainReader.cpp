/*
 * Collects a file's loudness gains, peaks and album name through TagLib. Sources are tried in a
 * fixed order, and a gain once found is kept: the R128 keys of an Opus file, then the REPLAYGAIN
 * texts, then the RVA2 frames of an MPEG or WAV file. What no source gives stays empty, so a file
 * that cannot be opened yields an empty result and not an error. ReadWithin is the same reading
 * under a time limit.
 */
#include "tag/CReplayGainReader.h"

#include "base/CBoundedCall.h"
#include "base/FileName.h"

#include <taglib/fileref.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/opusfile.h>
#include <taglib/relativevolumeframe.h>
#include <taglib/tpropertymap.h>
#include <taglib/wavfile.h>

#include <QRegularExpression>

#include <memory>

namespace
{
// Opus gains are relative to -23 LUFS, ReplayGain's to -18 LUFS (89 dB SPL).
constexpr double kR128ToReplayGainDb = 5.0;

// Only the first value of a key counts. A missing key gives an empty text, which the number
// parsers turn into no value.
QString Text(const TagLib::PropertyMap& properties, const char* key)
{
    const auto it = properties.find(key);
    if (it == properties.end() || it->second.isEmpty())
        return {};
    return QString::fromStdWString(it->second.front().toWString());
}

std::optional<double> Number(const TagLib::PropertyMap& properties, const char* key)
{
    return CReplayGainReader::ParseNumber(Text(properties, key));
}

// Opus stores a gain in 1/256 dB as a whole number.
std::optional<double> R128(const TagLib::PropertyMap& properties, const char* key)
{
    bool ok = false;
    const int value = Text(properties, key).trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    // A stored -512 is -2 dB against the Opus reference, and so 3 dB here.
    return value / 256.0 + kR128ToReplayGainDb;
}

// The peak of an RVA2 frame's master channel, as a fraction of full scale.
std::optional<double> PeakOf(const TagLib::ID3v2::RelativeVolumeFrame& frame)
{
    const auto peak = frame.peakVolume(TagLib::ID3v2::RelativeVolumeFrame::MasterVolume);
    const int bits = peak.bitsRepresentingPeak;
    // The limit on bits keeps the shift below within 0 to 31.
    if (bits <= 0 || bits > 32 || peak.peakVolume.isEmpty())
        return std::nullopt;
    quint64 value = 0;
    // The bytes are joined most significant first, and full scale is 2^(bits - 1): with 16 bits,
    // 0x40 0x00 is 16384 / 32768 = 0.5.
    for (const char byte : peak.peakVolume)
        value = (value << 8) | static_cast<unsigned char>(byte);
    return static_cast<double>(value) / static_cast<double>(quint64{1} << (bits - 1));
}

// RVA2 frames "track" and "album", for files whose TXXX frames say nothing.
void ReadRva2(TagLib::ID3v2::Tag* tag, ReplayGainTags& gains)
{
    if (tag == nullptr)
        return;
    for (TagLib::ID3v2::Frame* frame : tag->frameList("RVA2")) {
        const auto* rva2 = dynamic_cast<TagLib::ID3v2::RelativeVolumeFrame*>(frame);
        if (rva2 == nullptr)
            continue;
        const QString id = QString::fromStdWString(rva2->identification().toWString()).toLower();
        const bool album = id == QLatin1String("album");
        if (!album && id != QLatin1String("track"))
            continue;
        std::optional<double>& gain = album ? gains.albumGainDb : gains.trackGainDb;
        std::optional<double>& peak = album ? gains.albumPeak : gains.trackPeak;
        // Gain and peak are taken as a pair, so a frame's peak replaces one read from text when
        // the gain was missing, and is ignored when the gain was there. Of several frames with the
        // same name the first wins.
        if (!gain) {
            gain = rva2->volumeAdjustment(TagLib::ID3v2::RelativeVolumeFrame::MasterVolume);
            peak = PeakOf(*rva2);
        }
    }
}
} // namespace

std::optional<double> CReplayGainReader::ParseNumber(const QString& text)
{
    // Anchored at the start only, so a unit after the number is ignored: "-6,48 dB" gives -6.48. A
    // digit must come before the separator, so ".5" is no number.
    static const QRegularExpression number(QStringLiteral(R"(^\s*([+-]?\d+(?:[.,]\d+)?))"));
    const QRegularExpressionMatch match = number.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value =
        match.captured(1).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

CReplayGainReader::Result CReplayGainReader::Read(const QString& path)
{
    Result result;
    const QByteArray name = FileName::Encode(path);
    // The false skips the audio properties, as only tags are needed.
    TagLib::FileRef ref(name.constData(), false);
    if (ref.isNull() || ref.file() == nullptr)
        return result;
    TagLib::File* file = ref.file();
    const TagLib::PropertyMap properties = file->properties();
    ReplayGainTags& gains = result.gains;
    if (dynamic_cast<TagLib::Ogg::Opus::File*>(file) != nullptr) {
        gains.trackGainDb = R128(properties, "R128_TRACK_GAIN");
        gains.albumGainDb = R128(properties, "R128_ALBUM_GAIN");
    }
    if (!gains.trackGainDb)
        gains.trackGainDb = Number(properties, "REPLAYGAIN_TRACK_GAIN");
    if (!gains.albumGainDb)
        gains.albumGainDb = Number(properties, "REPLAYGAIN_ALBUM_GAIN");
    gains.trackPeak = Number(properties, "REPLAYGAIN_TRACK_PEAK");
    gains.albumPeak = Number(properties, "REPLAYGAIN_ALBUM_PEAK");
    // Has to follow the text lookups above, since ReadRva2 fills a gain only while it is empty.
    if (auto* mpeg = dynamic_cast<TagLib::MPEG::File*>(file))
        ReadRva2(mpeg->ID3v2Tag(), gains);
    else if (auto* wav = dynamic_cast<TagLib::RIFF::WAV::File*>(file))
        ReadRva2(wav->ID3v2Tag(), gains);
    result.album = Text(properties, "ALBUM").trimmed();
    return result;
}

CReplayGainReader::Result CReplayGainReader::ReadWithin(const QString& path,
                                                        std::chrono::milliseconds bound)
{
    // The lambda holds its own copy of path and does not lean on the caller's string. When the
    // call gives no value, the caller sees the same empty result as for a file without tags.
    return CBoundedCall::Run<Result>([path] { return Read(path); }, bound).value_or(Result());
}
