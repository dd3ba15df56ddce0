#pragma once

#include "support/ChildProcess.h"

#include <QStringList>

// Writes lyrics into a song's tags through tests/support/tag_lyrics.py (Debian's mutagen), so
// that the tags read are made by another program than the one that reads them.
namespace MutagenTags
{
inline bool Write(const QStringList& arguments)
{
    const QString script = QStringLiteral(SONVIRA_SOURCE_DIR "/tests/support/tag_lyrics.py");
    return ChildProcess::Run(QStringLiteral("/usr/bin/python3"), QStringList{script} + arguments);
}
} // namespace MutagenTags
