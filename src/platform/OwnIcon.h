#pragma once

#include <QIcon>

namespace OwnIcon
{
// The icon ":/icons/<id>.png" compiled into the player. Read as PNG outright: a reader left
// to guess the format first loads every image plug-in Qt has, which costs the start-up.
QIcon Load(int id);
} // namespace OwnIcon
