#pragma once

// How both sound-server test players begin: the file named on their command line, opened on the
// Pulse output.

#include "audio/CMci.h"

#include <QString>

#include <cstdio>

// 0 when the file is open; otherwise the exit status to end with, the reason already printed.
inline int OpenFromCommandLine(CMci& mci, int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }
    QString reason;
    if (!mci.Open(QString::fromLocal8Bit(argv[1]), &reason)) {
        std::fprintf(stderr, "open failed: %s\n", qPrintable(reason));
        return 1;
    }
    return 0;
}
