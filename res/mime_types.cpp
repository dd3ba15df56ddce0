// Prints the MIME types of the files the player plays, one a line: the build fills them into the
// desktop entry and the AppStream metadata, so that those say what the folder scan takes.
#include "playlist/MusicTypes.h"

#include <cstdio>

int main()
{
    for (const QString& type : MusicTypes::MimeTypes())
        std::printf("%s\n", qPrintable(type));
    return 0;
}
