/*
 * Exports the decoder under unmangled C names, so it can be looked up by symbol. The caller of the
 * open function owns the returned object, which is null when Open fails.
 */
#include "audio/DecoderPluginApi.h"
#include "audio/ffmpeg/CFfmpegDecoder.h"

extern "C" {
#include <libavutil/log.h>
}

#include <mutex>

extern "C" __attribute__((visibility("default"))) int sonvira_decoder_plugin_version()
{
    return DecoderPluginApi::kVersion;
}

extern "C" __attribute__((visibility("default"))) IAudioDecoder*
sonvira_decoder_plugin_open(const char* path)
{
    // FFmpeg reports damaged packets on the terminal unless told otherwise.
    static std::once_flag quiet;
    std::call_once(quiet, [] { av_log_set_level(AV_LOG_QUIET); });
    return CFfmpegDecoder::Open(path).release();
}
