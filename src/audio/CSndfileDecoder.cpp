#include "audio/CSndfileDecoder.h"

#include <sndfile.h>

namespace
{
CFileReader& ReaderOf(void* reader)
{
    return *static_cast<CFileReader*>(reader);
}

sf_count_t Length(void* reader)
{
    return ReaderOf(reader).Size();
}

sf_count_t SeekTo(sf_count_t offset, int whence, void* reader)
{
    return ReaderOf(reader).Seek(offset, whence);
}

sf_count_t ReadInto(void* buffer, sf_count_t bytes, void* reader)
{
    const ssize_t got = ReaderOf(reader).Read(buffer, static_cast<size_t>(bytes));
    return got > 0 ? got : 0;
}

sf_count_t Refuse(const void*, sf_count_t, void*)
{
    return 0;
}

sf_count_t Tell(void* reader)
{
    return ReaderOf(reader).Position();
}
} // namespace

std::unique_ptr<CSndfileDecoder> CSndfileDecoder::Open(CFileDescriptor& file, QString* detail)
{
    const auto refused = [detail](const QString& why) {
        if (detail)
            *detail = QStringLiteral("libsndfile: ") + why;
        return nullptr;
    };
    // Read through our own callbacks: given the descriptor itself, libsndfile closes it when it
    // does not recognise the file, although told not to. Without a file name it also goes by
    // the content alone, so MPEG data never reaches its chatty MP3 path from here.
    std::unique_ptr<CFileReader> reader = CFileReader::From(file.Get(), 0);
    if (!reader)
        return refused(QStringLiteral("the file cannot be read"));
    SF_VIRTUAL_IO io{Length, SeekTo, ReadInto, Refuse, Tell}; // copied by libsndfile
    SF_INFO format{};
    SNDFILE* handle = sf_open_virtual(&io, SFM_READ, &format, reader.get());
    // Its own words for the failure sit in a global that another probe may be writing.
    if (!handle)
        return refused(QStringLiteral("not a format it knows"));
    // No frames: the header lies (a data size of 0, as left by a writer into a pipe), or there
    // is nothing to play; either way another decoder may know better.
    if (format.channels <= 0 || format.samplerate <= 0 || format.frames <= 0) {
        sf_close(handle);
        return refused(QStringLiteral("%1 Hz, %2 channels, %3 frames")
                           .arg(format.samplerate)
                           .arg(format.channels)
                           .arg(format.frames));
    }
    return std::unique_ptr<CSndfileDecoder>(
        new CSndfileDecoder(handle, std::move(reader), std::move(file),
                            AudioFormat{format.samplerate, format.channels}, format.frames));
}

CSndfileDecoder::CSndfileDecoder(sf_private_tag* handle, std::unique_ptr<CFileReader> reader,
                                 CFileDescriptor file, AudioFormat format,
                                 std::int64_t lengthFrames)
    : m_handle(handle), m_reader(std::move(reader)), m_file(std::move(file)), m_format(format),
      m_lengthFrames(lengthFrames)
{
}

CSndfileDecoder::~CSndfileDecoder()
{
    sf_close(m_handle);
}

std::int64_t CSndfileDecoder::Read(float* out, std::int64_t frames)
{
    const sf_count_t got = sf_readf_float(m_handle, out, frames);
    return got > 0 ? got : 0;
}

std::int64_t CSndfileDecoder::Seek(std::int64_t frame)
{
    const sf_count_t at = sf_seek(m_handle, frame, SEEK_SET);
    return at < 0 ? -1 : at;
}
