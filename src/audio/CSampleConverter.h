#pragma once

#include "audio/AudioFormat.h"

#include <QtGlobal>

#include <vector>

struct SRC_STATE_tag;

// Turns decoded samples into the format the output plays: folds surround channels down to
// stereo (or stereo to mono) and resamples with libsamplerate when the rates differ.
class CSampleConverter
{
public:
    CSampleConverter(const AudioFormat& source, const AudioFormat& target);
    ~CSampleConverter();
    CSampleConverter(const CSampleConverter&) = delete;
    CSampleConverter& operator=(const CSampleConverter&) = delete;

    // False when the two rates are too far apart to resample between.
    bool IsValid() const { return m_valid; }
    const AudioFormat& TargetFormat() const { return m_target; }

    // Converts `frames` source frames; `last` also flushes what the resampler holds back.
    // Returns the number of target frames now in Output(), which stays valid until the next call.
    qint64 Process(const float* samples, qint64 frames, bool last);
    float* Output() { return m_output; }
    // Forgets the resampler's history, for a jump to another place in the file.
    void Reset();

private:
    void Mix(const float* samples, qint64 frames);

    AudioFormat m_source;
    AudioFormat m_target;
    bool m_valid = true;
    SRC_STATE_tag* m_resampler = nullptr;
    // Per target channel, the weight of every source channel.
    std::vector<float> m_matrix;
    std::vector<float> m_mixed;
    std::vector<float> m_resampled;
    float* m_output = nullptr;
};
