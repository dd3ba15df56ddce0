#pragma once

#include "audio/CFileDescriptor.h"
#include "audio/CFileReader.h"
#include "audio/IAudioDecoder.h"

#include <QString>

#include <memory>

struct mpg123_handle_struct;

// The song within what libmpg123 decodes, where a tag rather than a LAME header says so.
struct Mpg123Trim
{
    // Decoded samples before the song's first.
    std::int64_t skip = 0;
    // The song's samples; -1: all that follow.
    std::int64_t count = -1;
};

// MP3 (and MP1/MP2) through libmpg123, the library libsndfile itself uses for MPEG audio. We
// drive it directly because libsndfile leaves it printing its warnings about damaged frames on
// the terminal and offers no way to quiet it.
class CMpg123Decoder : public IAudioDecoder
{
public:
    // True when the first bytes look like MPEG audio (an ID3v2 tag or an MPEG frame header).
    static bool LooksLikeMpeg(const unsigned char* head, int size);
    // Takes the descriptor over when the file decodes; otherwise leaves it alone and says why
    // in *detail (when given). `start` is the byte where the MPEG data begins; whatever comes
    // before it is never read.
    static std::unique_ptr<CMpg123Decoder> Open(CFileDescriptor& file, std::int64_t start = 0,
                                                QString* detail = nullptr);
    ~CMpg123Decoder() override;
    CMpg123Decoder(const CMpg123Decoder&) = delete;
    CMpg123Decoder& operator=(const CMpg123Decoder&) = delete;

    AudioFormat Format() const override { return m_format; }
    // From the Xing/Info/VBRI header if there is one, else guessed from the file size and the
    // first frame's bitrate; ExactLengthScan counts the frames.
    std::int64_t LengthFrames() const override { return m_lengthFrames; }
    std::int64_t Read(float* out, std::int64_t frames) override;
    std::int64_t Seek(std::int64_t frame) override;
    // A header can be missing, or promise more than a cut file holds: only counting every frame
    // tells the length, so an MP3 always has a scan.
    LengthScan ExactLengthScan() const override;

private:
    CMpg123Decoder(mpg123_handle_struct* handle, std::unique_ptr<CFileReader> source,
                   CFileDescriptor file, AudioFormat format, std::int64_t lengthFrames,
                   Mpg123Trim trim);

    mpg123_handle_struct* m_handle;
    std::unique_ptr<CFileReader> m_source;
    CFileDescriptor m_file;
    AudioFormat m_format;
    std::int64_t m_lengthFrames;
    Mpg123Trim m_trim;
    // The song's frame that Read gives next.
    std::int64_t m_position = 0;
    bool m_finished = false;
};
