#pragma once

#include "audio/CAudioError.h"
#include "audio/IAudioDecoder.h"

#include <QString>

#include <chrono>
#include <memory>

class CDecoderPlugin;

// Opens a file through CAudioFileOpener on a worker thread and waits for it up to a bound, so a
// file system whose reads block (a dead network share, a failing stick) cannot freeze the
// caller. A probe that outlives the bound finishes alone: it shares the plug-in and its own
// result with nobody else, and closes what it opened once its read returns.
class CTimedOpener
{
public:
    CTimedOpener(std::shared_ptr<CDecoderPlugin> plugin, std::chrono::milliseconds bound);

    // As CAudioFileOpener::Open; a probe that outlives the bound is a ReadTimedOut.
    std::unique_ptr<IAudioDecoder> Open(const QString& path, CAudioError* error);

private:
    std::shared_ptr<CDecoderPlugin> m_plugin;
    std::chrono::milliseconds m_bound;
};
