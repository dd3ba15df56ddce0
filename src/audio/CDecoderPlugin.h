#pragma once

#include "audio/DecoderPluginApi.h"

#include <QByteArray>
#include <QLibrary>
#include <QString>
#include <QStringList>

#include <memory>
#include <mutex>

// The FFmpeg decoder plug-in, loaded the first time a file needs it and kept loaded from then on.
// Until then nothing of FFmpeg is mapped into the process. Safe to call from any thread: a
// file's probe runs on a worker of its own.
class CDecoderPlugin
{
public:
    CDecoderPlugin();

    // Folders searched in order; by default the program's folder, then the build folder.
    void SetSearchDirs(const QStringList& dirs);

    // False when no usable plug-in was found.
    bool Load();
    // A decoder for the file named by these bytes, or null when the plug-in cannot decode it
    // (or is missing), and then why in *detail (when given); *codingUnsupported (when given)
    // tells a known format whose coding FFmpeg cannot decode, and then *detail names the format.
    std::unique_ptr<IAudioDecoder> Open(const QByteArray& nativePath, QString* detail = nullptr,
                                        bool* codingUnsupported = nullptr);

private:
    bool LoadLocked();

    std::mutex m_mutex;
    QStringList m_dirs;
    QLibrary m_library;
    DecoderPluginApi::OpenFunction m_open = nullptr;
};
