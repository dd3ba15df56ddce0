/*
 * Splits whole seconds into clock fields and drops the remainder: 3599999 ms gives 59:59, and
 * 3600000 ms gives 01:00:00.
 */
#include "audio/TimeText.h"

QString TimeText(quint32 ms)
{
    const quint32 totalSeconds = ms / 1000;
    const quint32 s = totalSeconds % 60;
    const quint32 minutes = (totalSeconds - s) / 60;
    const quint32 h = minutes / 60;
    const quint32 m = minutes % 60;
    if (h > 0)
        return QString::asprintf("%02u:%02u:%02u", h, m, s);
    return QString::asprintf("%02u:%02u", m, s);
}
