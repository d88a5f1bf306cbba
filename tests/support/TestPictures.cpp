/*
 * Paints a solid image with its top-left quarter in another colour and encodes it as JPEG into
 * memory.
 */
#include "tests/support/TestPictures.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

QByteArray jpegPicture(const QSize &size, const QColor &color, const QColor &corner)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    // The temporary painter finishes within this statement, before the save.
    QPainter(&image).fillRect(QRect(QPoint(0, 0), size / 2), corner);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    return bytes;
}
