/*
 * Prints what the decoder makes of the file named in DBG_FILE: its format and length, the result
 * of an exact length scan if one is offered, and the longest quiet stretch after a seek to frame
 * DBG_SEEK.
 */
#include "audio/CAudioFileOpener.h"
#include "audio/CDecoderPlugin.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <vector>
#include <cmath>
TEST(Dbg, X)
{
    const char* path = getenv("DBG_FILE");
    CDecoderPlugin plugin;
    CAudioFileOpener opener(plugin);
    CAudioError error;
    auto d = opener.Open(QString::fromUtf8(path), &error);
    ASSERT_TRUE(d);
    printf("rate %d ch %d len %lld\n", d->Format().sampleRate, d->Format().channels, (long long)d->LengthFrames());
    auto scan = d->ExactLengthScan();
    std::atomic<bool> c{false};
    if (scan) printf("scan %lld\n", (long long)scan(c));
    long long to = atoll(getenv("DBG_SEEK"));
    printf("seek -> %lld\n", (long long)d->Seek(to));
    std::vector<float> b(4096 * 2);
    long long n = 0, silentStart=-1, best=0, bestAt=-1, run=-1;
    while (auto got = d->Read(b.data(), 4096)) {
        for (int i = 0; i < got; ++i) {
            // Judged on the first channel alone. Positions in n and run count from where the seek
            // landed, not from the start of the file.
            bool s = std::fabs(b[i*2]) < 0.05f;
            if (s && run < 0) run = n + i;
            if (!s && run >= 0) { if (n+i-run > best) { best = n+i-run; bestAt = run; } run = -1; }
        }
        n += got;
    }
    printf("read %lld after seek; longest silence at %lld (+%lld)\n", n, bestAt, best);
}
