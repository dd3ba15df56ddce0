#pragma once

#include <QString>
#include <QtGlobal>

// "mm:ss" below one hour, "hh:mm:ss" from one hour on, from milliseconds.
QString TimeText(quint32 ms);
