/*
 * Finds the decoder library in a list of folders, checks its interface version and has it open
 * files. Load and Open both go through LoadLocked, which searches until it succeeds once and then
 * keeps the resolved entry point in m_open. One mutex guards the folder list, the library and that
 * pointer, but it is released before a file is read.
 */
#include "audio/CDecoderPlugin.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace
{
QStringList DefaultSearchDirs()
{
    QStringList dirs;
    if (QCoreApplication::instance())
        dirs << QCoreApplication::applicationDirPath();
#ifdef SONVIRA_PLUGIN_BUILD_DIR
    // Test programs live in subfolders of the build tree; the plug-in sits at its top.
    const QString buildDir = QStringLiteral(SONVIRA_PLUGIN_BUILD_DIR);
    if (!dirs.contains(buildDir))
        dirs << buildDir;
#endif
    return dirs;
}
} // namespace

CDecoderPlugin::CDecoderPlugin() : m_dirs(DefaultSearchDirs()) {}

void CDecoderPlugin::SetSearchDirs(const QStringList& dirs)
{
    std::lock_guard lock(m_mutex);
    m_dirs = dirs;
}

bool CDecoderPlugin::Load()
{
    std::lock_guard lock(m_mutex);
    return LoadLocked();
}

bool CDecoderPlugin::LoadLocked()
{
    // Once found, the entry point stays, so folders set later have no effect; after a failure each
    // call searches again.
    if (m_open)
        return true;
    for (const QString& dir : m_dirs) {
        const QString file = QDir(dir).filePath(QString::fromLatin1(DecoderPluginApi::kFileName));
        if (!QFileInfo(file).isFile())
            continue;
        m_library.setFileName(file);
        // FFmpeg keeps global state that does not survive being unloaded.
        m_library.setLoadHints(QLibrary::PreventUnloadHint);
        if (!m_library.load())
            continue;
        const auto version = reinterpret_cast<DecoderPluginApi::VersionFunction>(
            m_library.resolve(DecoderPluginApi::kVersionSymbol));
        const auto open = reinterpret_cast<DecoderPluginApi::OpenFunction>(
            m_library.resolve(DecoderPluginApi::kOpenSymbol));
        // The version is asked before the entry point is kept, because calling through a
        // mismatched interface would be undefined. A library that fails here is passed over for
        // the next folder.
        if (version && open && version() == DecoderPluginApi::kVersion) {
            m_open = open;
            return true;
        }
    }
    return false;
}

std::unique_ptr<IAudioDecoder> CDecoderPlugin::Open(const QByteArray& nativePath, QString* detail,
                                                    bool* codingUnsupported)
{
    if (codingUnsupported)
        *codingUnsupported = false;
    DecoderPluginApi::OpenFunction open = nullptr;
    {
        std::lock_guard lock(m_mutex);
        if (!LoadLocked()) {
            if (detail)
                *detail = QStringLiteral("no plug-in %1").arg(DecoderPluginApi::kFileName);
            return nullptr;
        }
        // The copy stays usable after the lock is released, as m_open does not change again once
        // set.
        open = m_open;
    }
    // Outside the lock: the plug-in reads the file, which may take long.
    char why[256] = {};
    // Preset so that a plug-in which reports no reason counts as not having recognised the file.
    int refusal = DecoderPluginApi::kNotRecognised;
    std::unique_ptr<IAudioDecoder> decoder(open(nativePath.constData(), why, sizeof why, &refusal));
    if (!decoder && detail)
        *detail = QString::fromUtf8(why);
    if (!decoder && codingUnsupported)
        *codingUnsupported = refusal == DecoderPluginApi::kCodingUnsupported;
    return decoder;
}
