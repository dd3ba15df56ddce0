#pragma once

#include <QtGlobal>

#include <functional>

// Where a track lies in its image, in sample frames at the image's rate; end is -1 where the
// track ends with the file.
struct TrackSpan
{
    qint64 start = 0;
    qint64 end = -1;
};

// The span, once the image's rate is known (a sheet counts in CD frames).
using TrackSpanAt = std::function<TrackSpan(int sampleRate)>;
