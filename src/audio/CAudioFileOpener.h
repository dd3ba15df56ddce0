#pragma once

#include "audio/CAudioError.h"
#include "audio/IAudioDecoder.h"

#include <QString>

#include <memory>

class CDecoderPlugin;

// Picks the decoder for a path: libmpg123 for MPEG audio, libsndfile for what it knows, the
// FFmpeg plug-in for the rest. On failure it says why.
class CAudioFileOpener
{
public:
    explicit CAudioFileOpener(CDecoderPlugin& plugin);

    // On failure, null and *error set (when given); on success *error is cleared.
    std::unique_ptr<IAudioDecoder> Open(const QString& path, CAudioError* error);

private:
    CDecoderPlugin& m_plugin;
};
