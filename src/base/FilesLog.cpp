/*
 * Defines the logging category sonvira.files, which by default reports warnings but not info.
 */
#include "base/FilesLog.h"

Q_LOGGING_CATEGORY(lcFiles, "sonvira.files", QtWarningMsg)
