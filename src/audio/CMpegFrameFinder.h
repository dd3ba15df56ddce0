#pragma once

#include <cstdint>

// Finds where MPEG audio frames begin in a file that starts with something else: junk left by a
// broken download or a tool that glued files together. Only a run of frames that agree with
// each other counts, so compressed data of another format is not taken for MPEG audio.
class CMpegFrameFinder
{
public:
    // How far into the file the first frame is looked for.
    static constexpr int kSearchBytes = 64 * 1024;

    // Byte offset of the first of several consecutive frames within the first kSearchBytes of
    // the file open as `fd`, or -1 when there is none.
    static std::int64_t FindFirstFrame(int fd);

    // Length in bytes of the frame whose 4-byte header starts at `header`, or 0 when these bytes
    // are no valid MPEG audio frame header. Free-format frames (no bitrate) count as invalid.
    static int FrameBytes(const unsigned char* header);
};
