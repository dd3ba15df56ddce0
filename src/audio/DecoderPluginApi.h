#pragma once

#include "audio/IAudioDecoder.h"

#include <cstddef>

// The C entry points of the FFmpeg decoder plug-in. The plug-in is built from this tree with the
// same compiler, so the decoder it returns is used through IAudioDecoder directly; the version
// number guards against a stale plug-in left next to a newer program.
namespace DecoderPluginApi
{
inline constexpr int kVersion = 4;
inline constexpr char kVersionSymbol[] = "sonvira_decoder_plugin_version";
inline constexpr char kOpenSymbol[] = "sonvira_decoder_plugin_open";
// File name of the plug-in, looked for next to the program.
inline constexpr char kFileName[] = "libsonvira_ffmpeg.so";

using VersionFunction = int (*)();
// Why a file is refused: its format is not known, or it is, but not the coding inside.
enum Refusal : int {
    kNotRecognised = 0,
    kCodingUnsupported = 1,
};
// Returns a decoder owned by the caller (delete through IAudioDecoder), or null when the file
// cannot be decoded; then it writes why into detail (UTF-8, cut to detailSize bytes with its
// terminating zero) and the kind of refusal into *refusal. Where the coding is not supported,
// detail names the format.
using OpenFunction = IAudioDecoder* (*)(const char* path, char* detail, std::size_t detailSize,
                                        int* refusal);
} // namespace DecoderPluginApi
