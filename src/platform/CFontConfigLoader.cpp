/*
 * Runs FcInit on a thread started by the constructor and joined by Wait, at the latest in the
 * destructor.
 */
#include "platform/CFontConfigLoader.h"

#include <fontconfig/fontconfig.h>

CFontConfigLoader::CFontConfigLoader() : m_worker([] { FcInit(); }) {}

CFontConfigLoader::~CFontConfigLoader()
{
    Wait();
}

void CFontConfigLoader::Wait()
{
    if (m_worker.joinable())
        m_worker.join();
}
