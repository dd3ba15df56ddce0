/*
 * Turns an icon number into a QIcon by decoding one PNG resource; a failed read gives a null icon.
 */
#include "platform/OwnIcon.h"

#include <QImageReader>
#include <QPixmap>

QIcon OwnIcon::Load(int id)
{
    QImageReader reader(QStringLiteral(":/icons/%1.png").arg(id), QByteArrayLiteral("png"));
    reader.setAutoDetectImageFormat(false);
    const QImage image = reader.read();
    if (image.isNull())
        return {};
    return QIcon(QPixmap::fromImage(image));
}
