// libsamplerate, opened on first use (see AudioLibraries.h).
#include "audio/LazyFunction.h"

#include <samplerate.h>

// Each entry names a libsamplerate function with its return type, its parameters and the arguments
// to pass on. The two lists have to keep the same order, because the second forwards what the
// first declares.
SONVIRA_LAZY_FUNCTION(Samplerate, SRC_STATE*, src_new,
                      (int converter_type, int channels, int* error),
                      (converter_type, channels, error))
SONVIRA_LAZY_FUNCTION(Samplerate, SRC_STATE*, src_delete, (SRC_STATE * state), (state))
SONVIRA_LAZY_FUNCTION(Samplerate, int, src_process, (SRC_STATE * state, SRC_DATA* data),
                      (state, data))
SONVIRA_LAZY_FUNCTION(Samplerate, int, src_reset, (SRC_STATE * state), (state))
SONVIRA_LAZY_FUNCTION(Samplerate, int, src_is_valid_ratio, (double ratio), (ratio))
