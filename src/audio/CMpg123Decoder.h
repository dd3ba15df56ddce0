#pragma once

#include "audio/CFileDescriptor.h"
#include "audio/IAudioDecoder.h"

#include <memory>

struct mpg123_handle_struct;

// MP3 (and MP1/MP2) through libmpg123, the library libsndfile itself uses for MPEG audio. We
// drive it directly because libsndfile leaves it printing its warnings about damaged frames on
// the terminal and offers no way to quiet it.
class CMpg123Decoder : public IAudioDecoder
{
public:
    // True when the first bytes look like MPEG audio (an ID3v2 tag or an MPEG frame header).
    static bool LooksLikeMpeg(const unsigned char* head, int size);
    // Takes the descriptor over when the file decodes; otherwise leaves it alone.
    static std::unique_ptr<CMpg123Decoder> Open(CFileDescriptor& file);
    ~CMpg123Decoder() override;

    AudioFormat Format() const override { return m_format; }
    std::int64_t LengthFrames() const override { return m_lengthFrames; }
    std::int64_t Read(float* out, std::int64_t frames) override;
    std::int64_t Seek(std::int64_t frame) override;

private:
    CMpg123Decoder(mpg123_handle_struct* handle, CFileDescriptor file, AudioFormat format,
                   std::int64_t lengthFrames);

    mpg123_handle_struct* m_handle;
    CFileDescriptor m_file;
    AudioFormat m_format;
    std::int64_t m_lengthFrames;
    bool m_finished = false;
};
