#include "audio/CMpg123Decoder.h"

#include <mpg123.h>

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

    const off_t length = mpg123_length(handle.get());
    return std::unique_ptr<CMpg123Decoder>(
        new CMpg123Decoder(handle.release(), std::move(source), std::move(file),
                           AudioFormat{static_cast<int>(rate), channels}, length > 0 ? length : 0));
}

CMpg123Decoder::CMpg123Decoder(mpg123_handle_struct* handle, std::unique_ptr<CFileReader> source,
                               CFileDescriptor file, AudioFormat format, std::int64_t lengthFrames)
    : m_handle(handle), m_source(std::move(source)), m_file(std::move(file)), m_format(format),
      m_lengthFrames(lengthFrames)
{
}

CMpg123Decoder::~CMpg123Decoder()
{
    mpg123_close(m_handle);
    mpg123_delete(m_handle);
}

std::int64_t CMpg123Decoder::Read(float* out, std::int64_t frames)
{
    if (m_finished)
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
    return static_cast<std::int64_t>(filled / frameBytes);
}

std::int64_t CMpg123Decoder::Seek(std::int64_t frame)
{
    const off_t at = mpg123_seek(m_handle, static_cast<off_t>(frame), SEEK_SET);
    if (at < 0)
        return -1;
    m_finished = false;
    return at;
}

IAudioDecoder::LengthScan CMpg123Decoder::ExactLengthScan() const
{
    // A descriptor of its own: the scan may outlive this decoder.
    auto fd = std::make_shared<CFileDescriptor>(::fcntl(m_file.Get(), F_DUPFD_CLOEXEC, 0));
    if (!fd->IsValid())
        return {};
    const std::int64_t start = m_source->Start();
    const std::int64_t size = m_source->Size();
    return [fd, start, size](const std::atomic<bool>& cancel) -> std::int64_t {
        CFileReader source(fd->Get(), start, size);
        source.SetCancel(&cancel);
        int error = MPG123_OK;
        HandlePtr handle = NewHandle(&source, error);
        if (!handle)
            return -1;
        const bool scanned = mpg123_scan(handle.get()) == MPG123_OK;
        const off_t length = scanned ? mpg123_length(handle.get()) : -1;
        mpg123_close(handle.get());
        return length > 0 && !cancel ? length : -1;
    };
}
