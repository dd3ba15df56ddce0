#include "audio/AudioLibraries.h"

#include "audio/CLazyLibrary.h"

#include <QtGlobal>

namespace AudioLibraries
{
// The sonames of the Debian packages the build links against (libsndfile1, libpulse0,
// libmpg123-0, libsamplerate0).
CLazyLibrary& Sndfile()
{
    static CLazyLibrary library("libsndfile.so.1");
    return library;
}

CLazyLibrary& Pulse()
{
    static CLazyLibrary library("libpulse.so.0");
    return library;
}

CLazyLibrary& Mpg123()
{
    static CLazyLibrary library("libmpg123.so.0");
    return library;
}

CLazyLibrary& Samplerate()
{
    static CLazyLibrary library("libsamplerate.so.0");
    return library;
}

bool Preload(QString* error)
{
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
        const QString why = library.Load() ? QStringLiteral("%1 has no function %2")
                                                 .arg(QString::fromLatin1(library.Soname()),
                                                      QString::fromLatin1(name))
                                           : library.Error();
        qFatal("cannot use an audio library: %s", qPrintable(why));
    }
    return address;
}
} // namespace AudioLibraries
