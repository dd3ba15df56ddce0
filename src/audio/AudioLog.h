#pragma once

#include <QLoggingCategory>

// Why sound did not come where the user is only told that it did not: off unless switched on,
// e.g. QT_LOGGING_RULES="sonvira.audio.info=true".
Q_DECLARE_LOGGING_CATEGORY(lcAudio)
