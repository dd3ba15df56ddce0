#pragma once

#include <QLoggingCategory>

// Files the player could not write where nobody is told: off unless switched on, e.g.
// QT_LOGGING_RULES="sonvira.files.info=true".
Q_DECLARE_LOGGING_CATEGORY(lcFiles)
