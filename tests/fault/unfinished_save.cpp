// Starts a save of each file named on the command line, writes part of it, says "ready" and
// waits to be killed: what a player killed during its exit save leaves behind.
#include <QByteArray>
#include <QSaveFile>

#include <cstdio>
#include <memory>
#include <unistd.h>
#include <vector>

int main(int argc, char** argv)
{
    std::vector<std::unique_ptr<QSaveFile>> saves;
    const QByteArray part(1024 * 1024, 'p');
    for (int i = 1; i < argc; ++i) {
        auto save = std::make_unique<QSaveFile>(QString::fromLocal8Bit(argv[i]));
        if (!save->open(QIODevice::WriteOnly) || save->write(part) != part.size() || !save->flush())
            return 1;
        saves.push_back(std::move(save));
    }
    std::puts("ready");
    std::fflush(stdout);
    for (;;)
        ::pause();
}
