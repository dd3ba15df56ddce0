#pragma once

#include "audio/CFileDescriptor.h"
#include "audio/CFileReader.h"
#include "audio/IAudioDecoder.h"

#include <QString>

#include <memory>

struct sf_private_tag;

// WAV, FLAC, Ogg and the other formats libsndfile reads.
class CSndfileDecoder : public IAudioDecoder
{
public:
    // Takes the descriptor over when libsndfile recognises the file; otherwise leaves it alone
    // and says why in *detail (when given).
    static std::unique_ptr<CSndfileDecoder> Open(CFileDescriptor& file, QString* detail = nullptr);
    ~CSndfileDecoder() override;
    CSndfileDecoder(const CSndfileDecoder&) = delete;
    CSndfileDecoder& operator=(const CSndfileDecoder&) = delete;

    AudioFormat Format() const override { return m_format; }
    std::int64_t LengthFrames() const override { return m_lengthFrames; }
    std::int64_t Read(float* out, std::int64_t frames) override;
    std::int64_t Seek(std::int64_t frame) override;

private:
    CSndfileDecoder(sf_private_tag* handle, std::unique_ptr<CFileReader> reader,
                    CFileDescriptor file, AudioFormat format, std::int64_t lengthFrames);

    sf_private_tag* m_handle;
    std::unique_ptr<CFileReader> m_reader;
    CFileDescriptor m_file;
    AudioFormat m_format;
    std::int64_t m_lengthFrames;
};
