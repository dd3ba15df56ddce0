#include "playlist/CPlaylistLoader.h"

CPlaylistLoader::CPlaylistLoader(QObject* parent) : QObject(parent) {}

CPlaylistLoader::~CPlaylistLoader()
{
    // The report is posted from the worker; it must be posted before this object's posted
    // events are dropped with it.
    if (m_result.valid())
        m_result.wait();
}

bool CPlaylistLoader::Start(const QString& filePath)
{
    if (IsPending())
        return false;
    m_result = std::async(std::launch::async, [this, filePath] {
        CPlaylistFile::Result result = CPlaylistFile::Load(filePath);
        QMetaObject::invokeMethod(this, &CPlaylistLoader::loaded, Qt::QueuedConnection);
        return result;
    });
    return true;
}

CPlaylistFile::Result CPlaylistLoader::Take()
{
    if (!m_result.valid())
        return {};
    return m_result.get();
}
