#pragma once

#include <thread>

// Reads fontconfig's configuration (some twenty XML files, several milliseconds) on a worker,
// while the window thread does what needs no font. Qt reads it on its first font look-up
// otherwise, on the window thread, before the first frame.
//
// Start it once the environment is settled: fontconfig reads environment variables as it
// loads, and changing the environment meanwhile would race with it.
class CFontConfigLoader
{
public:
    CFontConfigLoader();
    ~CFontConfigLoader();

    CFontConfigLoader(const CFontConfigLoader&) = delete;
    CFontConfigLoader& operator=(const CFontConfigLoader&) = delete;

    // Returns once the configuration is loaded. Call it before anything may ask Qt for a font:
    // a look-up that meets the half-loaded configuration would load a second one.
    void Wait();

private:
    std::thread m_worker;
};
