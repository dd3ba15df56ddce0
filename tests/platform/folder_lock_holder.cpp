// Another player's process for the folder lock's test: claims the folder named by its argument,
// prints "held" or "busy", and then waits to be ended.
#include "platform/CFolderLock.h"

#include <QCoreApplication>

#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return 2;
    const CFolderLock lock(QString::fromLocal8Bit(argv[1]));
    std::puts(lock.IsHeld() ? "held" : lock.IsBusy() ? "busy" : "failed");
    std::fflush(stdout);
    // Ended by a signal, as a player that crashes: the lock file stays behind.
    for (;;)
        ::pause();
}
