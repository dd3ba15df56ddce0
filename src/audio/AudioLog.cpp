/*
 * Defines the audio log category, which lets only warnings and worse through by default.
 */
#include "audio/AudioLog.h"

Q_LOGGING_CATEGORY(lcAudio, "sonvira.audio", QtWarningMsg)
