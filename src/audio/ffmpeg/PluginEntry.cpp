/*
 * Exports the C-named functions through which a host checks the plugin's version and obtains a
 * decoder, turning Open's C++ results into a raw pointer, a character buffer and an int.
 */
#include "audio/DecoderPluginApi.h"
#include "audio/ffmpeg/CFfmpegDecoder.h"

extern "C" {
#include <libavutil/log.h>
}

#include <cstdio>
#include <mutex>
#include <string>

extern "C" __attribute__((visibility("default"))) int sonvira_decoder_plugin_version()
{
    return DecoderPluginApi::kVersion;
}

extern "C" __attribute__((visibility("default"))) IAudioDecoder*
sonvira_decoder_plugin_open(const char* path, char* detail, std::size_t detailSize, int* refusal)
{
    // FFmpeg reports damaged packets on the terminal unless told otherwise.
    static std::once_flag quiet;
    std::call_once(quiet, [] { av_log_set_level(AV_LOG_QUIET); });
    std::string why;
    bool codingUnsupported = false;
    std::unique_ptr<CFfmpegDecoder> decoder = CFfmpegDecoder::Open(path, &why, &codingUnsupported);
    // On success detail and refusal stay untouched; a longer reason is cut to detailSize - 1
    // bytes.
    if (!decoder && detail && detailSize > 0)
        std::snprintf(detail, detailSize, "%s", why.c_str());
    if (!decoder && refusal)
        *refusal = codingUnsupported ? DecoderPluginApi::kCodingUnsupported
                                     : DecoderPluginApi::kNotRecognised;
    // The caller owns the result, null on failure.
    return decoder.release();
}
