#include "audio/CMpg123Decoder.h"

#include <mpg123.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace
{
constexpr long kPreframes = 12;

struct HandleDeleter
{
    void operator()(mpg123_handle* handle) const { mpg123_delete(handle); }
};
using HandlePtr = std::unique_ptr<mpg123_handle, HandleDeleter>;

mpg123_ssize_t ReadSource(void* reader, void* buffer, size_t bytes)
{
    return static_cast<CFileReader*>(reader)->Read(buffer, bytes);
}

off_t SeekSource(void* reader, off_t offset, int whence)
{
    return static_cast<off_t>(static_cast<CFileReader*>(reader)->Seek(offset, whence));
}

// A handle reading `source`, set up alike for playing and for the length scan so both count
// the same samples (gapless: the encoder's delay and padding left out).
HandlePtr NewHandle(CFileReader* source, int& error)
{
    mpg123_init(); // a no-op since libmpg123 1.27, needed before that
    error = MPG123_OK;
    HandlePtr handle(mpg123_new(nullptr, &error));
    if (!handle)
        return nullptr;
    // Not MPG123_NO_FRANKENSTEIN: it ends a file at the frame count of its first Info header,
    // and two MP3s joined into one ("an album in one file") would stop after the first.
    mpg123_param(handle.get(), MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0.0);
    mpg123_param(handle.get(), MPG123_REMOVE_FLAGS, MPG123_AUTO_RESAMPLE | MPG123_FUZZY, 0.0);
    // After a seek, frames before the target refill the bit reservoir; at low bitrates it
    // reaches back up to about ten frames, and with too few the first ones come out silent.
    mpg123_param(handle.get(), MPG123_PREFRAMES, kPreframes, 0.0);

    // Float output at the stream's own rate and channel count.
    mpg123_format_none(handle.get());
    const long* rates = nullptr;
    size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (size_t i = 0; i < rateCount; ++i)
        mpg123_format(handle.get(), rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);

    error = mpg123_replace_reader_handle(handle.get(), ReadSource, SeekSource, nullptr);
    if (error == MPG123_OK)
        error = mpg123_open_handle(handle.get(), source);
    if (error != MPG123_OK)
        return nullptr;
    return handle;
}

// Where no LAME header names the encoder's delay and padding (libmpg123 trims those itself), an
// iTunSMPB comment of iTunes may: the decoded samples before the song and the song's count.
Mpg123Trim ITunesTrim(mpg123_handle* handle)
{
    long delay = 0;
    if (mpg123_getstate(handle, MPG123_ENC_DELAY, &delay, nullptr) == MPG123_OK && delay >= 0)
        return {};
    mpg123_id3v1* v1 = nullptr;
    mpg123_id3v2* v2 = nullptr;
    if (!(mpg123_meta_check(handle) & MPG123_ID3) || mpg123_id3(handle, &v1, &v2) != MPG123_OK ||
        !v2)
        return {};
    for (size_t i = 0; i < v2->comments; ++i) {
        const mpg123_text& comment = v2->comment_list[i];
        if (!comment.description.p || !comment.text.p ||
            std::strcmp(comment.description.p, "iTunSMPB") != 0)
            continue;
        unsigned priming = 0;
        unsigned padding = 0;
        unsigned long long count = 0;
        if (std::sscanf(comment.text.p, " %*x %x %x %llx", &priming, &padding, &count) == 3 &&
            count > 0)
            return {static_cast<std::int64_t>(priming), static_cast<std::int64_t>(count)};
    }
    return {};
}

void SetDetail(QString* detail, const QString& text)
{
    if (detail)
        *detail = QStringLiteral("libmpg123: ") + text;
}

void SetDetail(QString* detail, int error)
{
    SetDetail(detail, QString::fromUtf8(mpg123_plain_strerror(error)));
}

} // namespace

bool CMpg123Decoder::LooksLikeMpeg(const unsigned char* head, int size)
{
    if (size >= 3 && head[0] == 'I' && head[1] == 'D' && head[2] == '3')
        return true;
    // Frame sync (11 bits), a known MPEG version and a non-zero layer; layer 0 is AAC's ADTS.
    return size >= 2 && head[0] == 0xFF && (head[1] & 0xE0) == 0xE0 && (head[1] & 0x18) != 0x08 &&
           (head[1] & 0x06) != 0;
}

std::unique_ptr<CMpg123Decoder> CMpg123Decoder::Open(CFileDescriptor& file, std::int64_t start,
                                                     QString* detail)
{
    std::unique_ptr<CFileReader> source = CFileReader::From(file.Get(), start);
    if (!source) {
        SetDetail(detail, QStringLiteral("the file cannot be read"));
        return nullptr;
    }
    int error = MPG123_OK;
    HandlePtr handle = NewHandle(source.get(), error);
    if (!handle) {
        SetDetail(detail, error);
        return nullptr;
    }
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    error = mpg123_getformat(handle.get(), &rate, &channels, &encoding);
    if (error != MPG123_OK || rate <= 0 || channels <= 0 || encoding != MPG123_ENC_FLOAT_32) {
        if (error != MPG123_OK)
            SetDetail(detail, error);
        else
            SetDetail(detail, QStringLiteral("%1 Hz, %2 channels, encoding %3")
                                  .arg(rate)
                                  .arg(channels)
                                  .arg(encoding));
        mpg123_close(handle.get());
        return nullptr;
    }
    // Hold the format: a stream that changes it midway ends there instead.
    mpg123_format_none(handle.get());
    mpg123_format(handle.get(), rate, channels, MPG123_ENC_FLOAT_32);

    const Mpg123Trim trim = ITunesTrim(handle.get());
    if (trim.skip > 0 && mpg123_seek(handle.get(), static_cast<off_t>(trim.skip), SEEK_SET) < 0) {
        SetDetail(detail, QStringLiteral("the encoder's delay cannot be skipped"));
        mpg123_close(handle.get());
        return nullptr;
    }
    const off_t length =
        trim.count >= 0 ? static_cast<off_t>(trim.count) : mpg123_length(handle.get());
    return std::unique_ptr<CMpg123Decoder>(new CMpg123Decoder(
        handle.release(), std::move(source), std::move(file),
        AudioFormat{static_cast<int>(rate), channels}, length > 0 ? length : 0, trim));
}

CMpg123Decoder::CMpg123Decoder(mpg123_handle_struct* handle, std::unique_ptr<CFileReader> source,
                               CFileDescriptor file, AudioFormat format, std::int64_t lengthFrames,
                               Mpg123Trim trim)
    : m_handle(handle), m_source(std::move(source)), m_file(std::move(file)), m_format(format),
      m_lengthFrames(lengthFrames), m_trim(trim)
{
}

CMpg123Decoder::~CMpg123Decoder()
{
    mpg123_close(m_handle);
    mpg123_delete(m_handle);
}

std::int64_t CMpg123Decoder::Read(float* out, std::int64_t frames)
{
    if (m_trim.count >= 0)
        frames = std::min(frames, m_trim.count - m_position);
    if (m_finished || frames <= 0)
        return 0;
    const size_t frameBytes = sizeof(float) * static_cast<size_t>(m_format.channels);
    auto* bytes = reinterpret_cast<unsigned char*>(out);
    size_t filled = 0;
    const size_t wanted = static_cast<size_t>(frames) * frameBytes;
    while (filled < wanted) {
        size_t done = 0;
        const int result = mpg123_read(m_handle, bytes + filled, wanted - filled, &done);
        filled += done;
        if ((result == MPG123_OK && done > 0) || result == MPG123_NEW_FORMAT)
            continue;
        // MPG123_DONE, or damage it cannot pass: play what came out, then stop.
        m_finished = true;
        break;
    }
    const auto got = static_cast<std::int64_t>(filled / frameBytes);
    m_position += got;
    return got;
}

std::int64_t CMpg123Decoder::Seek(std::int64_t frame)
{
    const off_t at = mpg123_seek(m_handle, static_cast<off_t>(frame + m_trim.skip), SEEK_SET);
    if (at < 0)
        return -1;
    m_finished = false;
    m_position = std::max<std::int64_t>(0, at - m_trim.skip);
    return m_position;
}

IAudioDecoder::LengthScan CMpg123Decoder::ExactLengthScan() const
{
    // A descriptor of its own: the scan may outlive this decoder.
    auto fd = std::make_shared<CFileDescriptor>(::fcntl(m_file.Get(), F_DUPFD_CLOEXEC, 0));
    if (!fd->IsValid())
        return {};
    const std::int64_t start = m_source->Start();
    const std::int64_t size = m_source->Size();
    return [fd, start, size, trim = m_trim](const std::atomic<bool>& cancel) -> std::int64_t {
        CFileReader source(fd->Get(), start, size);
        source.SetCancel(&cancel);
        int error = MPG123_OK;
        HandlePtr handle = NewHandle(&source, error);
        if (!handle)
            return -1;
        const bool scanned = mpg123_scan(handle.get()) == MPG123_OK;
        off_t length = scanned ? mpg123_length(handle.get()) : -1;
        mpg123_close(handle.get());
        // A cut file may hold less than the song its tag counts.
        if (length > 0 && trim.count >= 0)
            length = std::min<off_t>(length - trim.skip, trim.count);
        return length > 0 && !cancel ? length : -1;
    };
}
