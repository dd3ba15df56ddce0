#include "audio/CSndfileDecoder.h"

#include <sndfile.h>

#include <unistd.h>

std::unique_ptr<CSndfileDecoder> CSndfileDecoder::Open(CFileDescriptor& file)
{
    if (::lseek(file.Get(), 0, SEEK_SET) != 0)
        return nullptr;
    SF_INFO info{};
    // Opened by descriptor, libsndfile has no file name to guess a format from: it goes by the
    // content alone, and MPEG data never reaches its chatty MP3 path from here.
    SNDFILE* handle = sf_open_fd(file.Get(), SFM_READ, &info, SF_FALSE);
    if (!handle)
        return nullptr;
    if (info.channels <= 0 || info.samplerate <= 0 || info.frames < 0) {
        sf_close(handle);
        return nullptr;
    }
    return std::unique_ptr<CSndfileDecoder>(new CSndfileDecoder(
        handle, std::move(file), AudioFormat{info.samplerate, info.channels}, info.frames));
}

CSndfileDecoder::CSndfileDecoder(sf_private_tag* handle, CFileDescriptor file, AudioFormat format,
                                 std::int64_t lengthFrames)
    : m_handle(handle), m_file(std::move(file)), m_format(format), m_lengthFrames(lengthFrames)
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
