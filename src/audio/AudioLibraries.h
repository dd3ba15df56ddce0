#pragma once

#include <QString>

class CLazyLibrary;

// The decoder and sound-server libraries the engine calls, opened on first use instead of at
// start-up. Their functions are defined in Lazy*.cpp as calls through addresses looked up in
// these.
namespace AudioLibraries
{
CLazyLibrary& Sndfile();
CLazyLibrary& Pulse();
CLazyLibrary& Mpg123();
CLazyLibrary& Samplerate();

// Opens them all, so that the first song does not wait for it; false, with the first failure
// in *error, when one cannot be opened.
bool Preload(QString* error = nullptr);

// The address of name in library. A library the program was built against that cannot be
// found, or lacks the function, is a broken installation: the program ends with a message
// instead of calling through a null address.
void* Require(CLazyLibrary& library, const char* name);
} // namespace AudioLibraries
