#pragma once

#include "audio/IAudioDecoder.h"

// The C entry points of the FFmpeg decoder plug-in. The plug-in is built from this tree with the
// same compiler, so the decoder it returns is used through IAudioDecoder directly; the version
// number guards against a stale plug-in left next to a newer program.
namespace DecoderPluginApi
{
inline constexpr int kVersion = 2;
inline constexpr char kVersionSymbol[] = "sonvira_decoder_plugin_version";
inline constexpr char kOpenSymbol[] = "sonvira_decoder_plugin_open";
// File name of the plug-in, looked for next to the program.
inline constexpr char kFileName[] = "libsonvira_ffmpeg.so";

using VersionFunction = int (*)();
// Returns a decoder owned by the caller (delete through IAudioDecoder), or null when the file
// cannot be decoded.
using OpenFunction = IAudioDecoder* (*)(const char* path);
} // namespace DecoderPluginApi
