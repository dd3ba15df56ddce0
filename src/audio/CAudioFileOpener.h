#pragma once

#include "audio/IAudioDecoder.h"

#include <QString>

#include <memory>

class CDecoderPlugin;

// Picks the decoder for a path: libmpg123 for MPEG audio, libsndfile for what it knows, the
// FFmpeg plug-in for the rest. On failure it says why, in a sentence for the user.
class CAudioFileOpener
{
public:
    explicit CAudioFileOpener(CDecoderPlugin& plugin);

    std::unique_ptr<IAudioDecoder> Open(const QString& path, QString* reason);

    // The sentence for a file that was found and read but cannot be played.
    static QString UnplayableReason(const QString& path);

private:
    CDecoderPlugin& m_plugin;
};
