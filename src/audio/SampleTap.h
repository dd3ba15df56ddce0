#pragma once

#include "audio/AudioFormat.h"

#include <QtGlobal>

#include <functional>

// Sees every block of samples the engine hands to the sound output, on the playback thread: after
// the volume, unless the output applies the volume itself (Pulse). Lets tests and benchmarks check
// what the output received.
using SampleTap =
    std::function<void(const float* samples, qint64 frames, const AudioFormat& format)>;
