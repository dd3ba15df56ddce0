/*
 * Holds one process-wide CLazyLibrary for each of the four audio libraries. A library is opened
 * either by Preload, which goes through them all in one pass, or by the first Require that needs a
 * function from it. Require ends the program when an address cannot be found, so its callers never
 * have to test the result for null.
 */
#include "audio/AudioLibraries.h"

#include "audio/CLazyLibrary.h"

#include <QtGlobal>

namespace
{
// The sonames of the Debian packages the build links against (libsndfile1, libpulse0,
// libmpg123-0, libsamplerate0).
constexpr char kSndfile[] = "libsndfile.so.1";
constexpr char kPulse[] = "libpulse.so.0";
constexpr char kMpg123[] = "libmpg123.so.0";
constexpr char kSamplerate[] = "libsamplerate.so.0";

// Each soname is its own template instance and so has its own static object, built on the first
// call. C++ makes that construction thread-safe, so a worker running Preload and another thread
// can both arrive here first.
template <const char* Soname> CLazyLibrary& Library()
{
    static CLazyLibrary library(Soname);
    return library;
}
} // namespace

namespace AudioLibraries
{
CLazyLibrary& Sndfile()
{
    return Library<kSndfile>();
}
CLazyLibrary& Pulse()
{
    return Library<kPulse>();
}
CLazyLibrary& Mpg123()
{
    return Library<kMpg123>();
}
CLazyLibrary& Samplerate()
{
    return Library<kSamplerate>();
}

bool Preload(QString* error)
{
    // Stops at the first failure; the libraries after it are left for their first use to open.
    for (CLazyLibrary* library : {&Sndfile(), &Pulse(), &Mpg123(), &Samplerate()}) {
        if (!library->Load()) {
            if (error != nullptr)
                *error = library->Error();
            return false;
        }
    }
    return true;
}

void* Require(CLazyLibrary& library, const char* name)
{
    void* address = library.Symbol(name);
    if (address == nullptr) {
        // This second Load opens nothing; it only tells a missing function from a missing library.
        const QString why = library.Load() ? QStringLiteral("%1 has no function %2")
                                                 .arg(QString::fromLatin1(library.Soname()),
                                                      QString::fromLatin1(name))
                                           : library.Error();
        qFatal("cannot use an audio library: %s", qPrintable(why));
    }
    return address;
}
} // namespace AudioLibraries
