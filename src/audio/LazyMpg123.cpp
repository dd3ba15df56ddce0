// libmpg123, opened on first use (see AudioLibraries.h).
#include "audio/LazyFunction.h"

#include <mpg123.h>

// Gives the program its own definitions of the mpg123 functions listed here, each forwarding to
// the library's function of the same name. The first call to one stores the address in a static
// local, and later calls go straight through that pointer. Each entry is resolved by itself, so
// calling mpg123_init looks up no other name. The header's declarations catch a wrong parameter
// type, but not a wrong order in the last list: swapping channels and encodings in mpg123_format,
// both int, would still compile and pass them the wrong way round. Keep both lists in the same
// order when adding a function.
SONVIRA_LAZY_FUNCTION(Mpg123, int, mpg123_init, (void), ())
SONVIRA_LAZY_FUNCTION(Mpg123, mpg123_handle*, mpg123_new, (const char* decoder, int* error),
                      (decoder, error))
SONVIRA_LAZY_FUNCTION(Mpg123, void, mpg123_delete, (mpg123_handle * mh), (mh))
SONVIRA_LAZY_FUNCTION(Mpg123, int, mpg123_param2,
                      (mpg123_handle * mh, int type, long value, double fvalue),
                      (mh, type, value, fvalue))
SONVIRA_LAZY_FUNCTION(Mpg123, void, mpg123_rates, (const long** list, size_t* number),
                      (list, number))
SONVIRA_LAZY_FUNCTION(Mpg123, int, mpg123_format_none, (mpg123_handle * mh), (mh))
SONVIRA_LAZY_FUNCTION(Mpg123, int, mpg123_format,
                      (mpg123_handle * mh, long rate, int channels, int encodings),
                      (mh, rate, channels, encodings))
SONVIRA_LAZY_FUNCTION(Mpg123, int, mpg123_getformat,
                      (mpg123_handle * mh, long* rate, int* channels, int* encoding),
                      (mh, rate, channels, encoding))
SONVIRA_LAZY_FUNCTION(Mpg123, int, mpg123_replace_reader_handle,
                      (mpg123_handle * mh, mpg123_ssize_t (*r_read)(void*, void*, size_t),
                       off_t (*r_lseek)(void*, off_t, int), void (*cleanup)(void*)),
                      (mh, r_read, r_lseek, cleanup))
SONVIRA_LAZY_FUNCTION(Mpg123, int, mpg123_open_handle, (mpg123_handle * mh, void* iohandle),
                      (mh, iohandle))
SONVIRA_LAZY_FUNCTION(Mpg123, const char*, mpg123_plain_strerror, (int errcode), (errcode))
SONVIRA_LAZY_FUNCTION(Mpg123, int, mpg123_close, (mpg123_handle * mh), (mh))
SONVIRA_LAZY_FUNCTION(Mpg123, int, mpg123_scan, (mpg123_handle * mh), (mh))
SONVIRA_LAZY_FUNCTION(Mpg123, off_t, mpg123_length, (mpg123_handle * mh), (mh))
SONVIRA_LAZY_FUNCTION(Mpg123, int, mpg123_read,
                      (mpg123_handle * mh, void* outmemory, size_t outmemsize, size_t* done),
                      (mh, outmemory, outmemsize, done))
SONVIRA_LAZY_FUNCTION(Mpg123, int, mpg123_getstate2,
                      (mpg123_handle * mh, int key, long* val, double* fval), (mh, key, val, fval))
SONVIRA_LAZY_FUNCTION(Mpg123, int, mpg123_meta_check, (mpg123_handle * mh), (mh))
SONVIRA_LAZY_FUNCTION(Mpg123, int, mpg123_id3,
                      (mpg123_handle * mh, mpg123_id3v1** v1, mpg123_id3v2** v2), (mh, v1, v2))
SONVIRA_LAZY_FUNCTION(Mpg123, off_t, mpg123_seek, (mpg123_handle * mh, off_t sampleoff, int whence),
                      (mh, sampleoff, whence))
