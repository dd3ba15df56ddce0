// libsndfile, opened on first use (see AudioLibraries.h).
#include "audio/LazyFunction.h"

#include <sndfile.h>

// Covers reading a sound through caller-supplied I/O callbacks: open, seek, read as float, close.
// Seeks and reads count frames, not samples, so reading 100 stereo frames needs a buffer of 200
// floats.
SONVIRA_LAZY_FUNCTION(Sndfile, SNDFILE*, sf_open_virtual,
                      (SF_VIRTUAL_IO * sfvirtual, int mode, SF_INFO* sfinfo, void* user_data),
                      (sfvirtual, mode, sfinfo, user_data))
SONVIRA_LAZY_FUNCTION(Sndfile, sf_count_t, sf_seek,
                      (SNDFILE * sndfile, sf_count_t frames, int whence), (sndfile, frames, whence))
SONVIRA_LAZY_FUNCTION(Sndfile, sf_count_t, sf_readf_float,
                      (SNDFILE * sndfile, float* ptr, sf_count_t frames), (sndfile, ptr, frames))
SONVIRA_LAZY_FUNCTION(Sndfile, int, sf_close, (SNDFILE * sndfile), (sndfile))
