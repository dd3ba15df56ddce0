// libpulse, opened on first use (see AudioLibraries.h).
#include "audio/LazyFunction.h"

#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/introspect.h>
#include <pulse/stream.h>
#include <pulse/thread-mainloop.h>
#include <pulse/timeval.h>
#include <pulse/volume.h>

// The main loop.
SONVIRA_LAZY_FUNCTION(Pulse, pa_threaded_mainloop*, pa_threaded_mainloop_new, (void), ())
SONVIRA_LAZY_FUNCTION(Pulse, void, pa_threaded_mainloop_free, (pa_threaded_mainloop * m), (m))
SONVIRA_LAZY_FUNCTION(Pulse, int, pa_threaded_mainloop_start, (pa_threaded_mainloop * m), (m))
SONVIRA_LAZY_FUNCTION(Pulse, void, pa_threaded_mainloop_stop, (pa_threaded_mainloop * m), (m))
SONVIRA_LAZY_FUNCTION(Pulse, void, pa_threaded_mainloop_lock, (pa_threaded_mainloop * m), (m))
SONVIRA_LAZY_FUNCTION(Pulse, void, pa_threaded_mainloop_unlock, (pa_threaded_mainloop * m), (m))
SONVIRA_LAZY_FUNCTION(Pulse, void, pa_threaded_mainloop_wait, (pa_threaded_mainloop * m), (m))
SONVIRA_LAZY_FUNCTION(Pulse, void, pa_threaded_mainloop_signal,
                      (pa_threaded_mainloop * m, int wait_for_accept), (m, wait_for_accept))
SONVIRA_LAZY_FUNCTION(Pulse, pa_mainloop_api*, pa_threaded_mainloop_get_api,
                      (pa_threaded_mainloop * m), (m))

// The context.
SONVIRA_LAZY_FUNCTION(Pulse, pa_context*, pa_context_new,
                      (pa_mainloop_api * mainloop, const char* name), (mainloop, name))
SONVIRA_LAZY_FUNCTION(Pulse, void, pa_context_unref, (pa_context * c), (c))
SONVIRA_LAZY_FUNCTION(Pulse, int, pa_context_connect,
                      (pa_context * c, const char* server, pa_context_flags_t flags,
                       const pa_spawn_api* api),
                      (c, server, flags, api))
SONVIRA_LAZY_FUNCTION(Pulse, void, pa_context_disconnect, (pa_context * c), (c))
SONVIRA_LAZY_FUNCTION(Pulse, int, pa_context_errno, (const pa_context* c), (c))
SONVIRA_LAZY_FUNCTION(Pulse, pa_context_state_t, pa_context_get_state, (const pa_context* c), (c))
SONVIRA_LAZY_FUNCTION(Pulse, void, pa_context_set_state_callback,
                      (pa_context * c, pa_context_notify_cb_t cb, void* userdata),
                      (c, cb, userdata))
SONVIRA_LAZY_FUNCTION(Pulse, pa_operation*, pa_context_set_sink_input_volume,
                      (pa_context * c, uint32_t idx, const pa_cvolume* volume,
                       pa_context_success_cb_t cb, void* userdata),
                      (c, idx, volume, cb, userdata))

// The stream.
SONVIRA_LAZY_FUNCTION(Pulse, pa_stream*, pa_stream_new,
                      (pa_context * c, const char* name, const pa_sample_spec* ss,
                       const pa_channel_map* map),
                      (c, name, ss, map))
SONVIRA_LAZY_FUNCTION(Pulse, void, pa_stream_unref, (pa_stream * s), (s))
SONVIRA_LAZY_FUNCTION(Pulse, int, pa_stream_connect_playback,
                      (pa_stream * s, const char* dev, const pa_buffer_attr* attr,
                       pa_stream_flags_t flags, const pa_cvolume* volume, pa_stream* sync_stream),
                      (s, dev, attr, flags, volume, sync_stream))
SONVIRA_LAZY_FUNCTION(Pulse, int, pa_stream_disconnect, (pa_stream * s), (s))
SONVIRA_LAZY_FUNCTION(Pulse, pa_stream_state_t, pa_stream_get_state, (const pa_stream* p), (p))
SONVIRA_LAZY_FUNCTION(Pulse, uint32_t, pa_stream_get_index, (const pa_stream* s), (s))
SONVIRA_LAZY_FUNCTION(Pulse, int, pa_stream_get_latency,
                      (pa_stream * s, pa_usec_t* r_usec, int* negative), (s, r_usec, negative))
SONVIRA_LAZY_FUNCTION(Pulse, void, pa_stream_set_state_callback,
                      (pa_stream * s, pa_stream_notify_cb_t cb, void* userdata), (s, cb, userdata))
SONVIRA_LAZY_FUNCTION(Pulse, void, pa_stream_set_write_callback,
                      (pa_stream * p, pa_stream_request_cb_t cb, void* userdata), (p, cb, userdata))
SONVIRA_LAZY_FUNCTION(Pulse, size_t, pa_stream_writable_size, (const pa_stream* p), (p))
SONVIRA_LAZY_FUNCTION(Pulse, int, pa_stream_write,
                      (pa_stream * p, const void* data, size_t nbytes, pa_free_cb_t free_cb,
                       int64_t offset, pa_seek_mode_t seek),
                      (p, data, nbytes, free_cb, offset, seek))
SONVIRA_LAZY_FUNCTION(Pulse, pa_operation*, pa_stream_cork,
                      (pa_stream * s, int b, pa_stream_success_cb_t cb, void* userdata),
                      (s, b, cb, userdata))
SONVIRA_LAZY_FUNCTION(Pulse, pa_operation*, pa_stream_drain,
                      (pa_stream * s, pa_stream_success_cb_t cb, void* userdata), (s, cb, userdata))
SONVIRA_LAZY_FUNCTION(Pulse, pa_operation*, pa_stream_flush,
                      (pa_stream * s, pa_stream_success_cb_t cb, void* userdata), (s, cb, userdata))

// Operations, volumes and the rest.
SONVIRA_LAZY_FUNCTION(Pulse, void, pa_operation_cancel, (pa_operation * o), (o))
SONVIRA_LAZY_FUNCTION(Pulse, pa_operation_state_t, pa_operation_get_state, (const pa_operation* o),
                      (o))
SONVIRA_LAZY_FUNCTION(Pulse, void, pa_operation_unref, (pa_operation * o), (o))
SONVIRA_LAZY_FUNCTION(Pulse, pa_cvolume*, pa_cvolume_set,
                      (pa_cvolume * a, unsigned channels, pa_volume_t v), (a, channels, v))
SONVIRA_LAZY_FUNCTION(Pulse, pa_volume_t, pa_sw_volume_from_linear, (double v), (v))
SONVIRA_LAZY_FUNCTION(Pulse, pa_channel_map*, pa_channel_map_init_auto,
                      (pa_channel_map * m, unsigned channels, pa_channel_map_def_t def),
                      (m, channels, def))
SONVIRA_LAZY_FUNCTION(Pulse, size_t, pa_usec_to_bytes, (pa_usec_t t, const pa_sample_spec* spec),
                      (t, spec))
SONVIRA_LAZY_FUNCTION(Pulse, struct timeval*, pa_gettimeofday, (struct timeval * tv), (tv))
SONVIRA_LAZY_FUNCTION(Pulse, struct timeval*, pa_timeval_add, (struct timeval * tv, pa_usec_t v),
                      (tv, v))
SONVIRA_LAZY_FUNCTION(Pulse, const char*, pa_strerror, (int error), (error))
