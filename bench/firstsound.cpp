// Reads raw signed 16-bit little-endian PCM (as `parec --raw` writes it) from standard input
// and reports the wall-clock moment the first non-silent sample came out of the sound server.
//
//   parec --raw --latency-msec=5 ... | firstsound [-l LEVEL] [-r RATE] [-c CHANNELS] [-s FILE]
//
// With -s, FILE is created when the first data has arrived: from then on the recording runs,
// and a sound cannot be missed or timed late because the recorder was still starting.
// Prints "sound_at=<seconds since the epoch>" (the same clock as bash's $EPOCHREALTIME) and
// exits 0, or prints "silence" and exits 1 when the input ends first. The moment is the time
// the chunk holding the sample arrived, less the samples that followed it in that chunk.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <unistd.h>

int main(int argc, char** argv)
{
    int level = 33; // -60 dBFS: above dither and rounding, below any real start of a song
    int rate = 44100;
    int channels = 2;
    const char* readyFile = nullptr;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "-l") == 0)
            level = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "-r") == 0)
            rate = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "-c") == 0)
            channels = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "-s") == 0)
            readyFile = argv[i + 1];
    }

    static unsigned char buffer[1 << 16];
    size_t held = 0; // a byte of an odd-sized read waits for its partner
    for (;;) {
        const ssize_t n = read(STDIN_FILENO, buffer + held, sizeof buffer - held);
        if (n <= 0)
            break;
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        if (readyFile != nullptr) {
            if (std::FILE* ready = std::fopen(readyFile, "w"))
                std::fclose(ready);
            readyFile = nullptr;
        }
        const size_t bytes = held + size_t(n);
        const size_t samples = bytes / 2;
        for (size_t s = 0; s < samples; ++s) {
            const int value = short(buffer[2 * s] | (buffer[2 * s + 1] << 8));
            if (value > level || value < -level) {
                const double framesAfter = double(samples - s) / channels;
                const double at = now.tv_sec + now.tv_nsec / 1e9 - framesAfter / rate;
                std::printf("sound_at=%.6f\n", at);
                return 0;
            }
        }
        held = bytes % 2;
        if (held != 0)
            buffer[0] = buffer[bytes - 1];
    }
    std::printf("silence\n");
    return 1;
}
