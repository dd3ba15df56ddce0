#pragma once

#include "audio/AudioFormat.h"

#include <QtGlobal>

#include <functional>

// Sees every block of samples the engine hands to the sound output, after the volume, on the
// playback thread. Lets tests and benchmarks check what the output received.
using SampleTap =
    std::function<void(const float* samples, qint64 frames, const AudioFormat& format)>;
