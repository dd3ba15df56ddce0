#pragma once

#include "audio/AudioLibraries.h"

#define SONVIRA_LAZY_NAME_(name) #name
// Expanded first: a header may rename a function by macro (mpg123's large-file names).
#define SONVIRA_LAZY_NAME(name) SONVIRA_LAZY_NAME_(name)

// Defines the C function `name`, declared by the library's own header, as a call through its
// address in AudioLibraries::library(), looked up on the first call. The header's declaration
// makes the compiler check the parameters; they are written twice, as declared and as passed.
#define SONVIRA_LAZY_FUNCTION(library, ret, name, params, args)                                    \
    extern "C" ret name params                                                                     \
    {                                                                                              \
        static const auto function = reinterpret_cast<decltype(&name)>(                            \
            AudioLibraries::Require(AudioLibraries::library(), SONVIRA_LAZY_NAME(name)));          \
        return function args;                                                                      \
    }
