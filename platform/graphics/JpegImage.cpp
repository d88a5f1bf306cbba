/*
 * Keeps a JPEG picture either as file bytes that passed a header check or as opaque RGB32 pixels,
 * and never both: loading bytes clears the pixels, and assigning pixels clears the bytes. toImage
 * decodes kept bytes on demand through the memory-limited reader. saveToBytes hands kept bytes
 * back unchanged, or else encodes the pixels with the stored quality and progressive flag.
 */
#include "platform/graphics/JpegImage.h"

#include "platform/graphics/GraphicsErrors.h"
#include "platform/graphics/PictureMemory.h"
#include "platform/graphics/PictureReader.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

namespace graphics {
namespace {

const QByteArray kJpegFormat = QByteArrayLiteral("jpeg");

bool isJpeg(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, kJpegFormat);
    // Only the header is read here, so bytes that are cut short later still pass.
    return reader.canRead() && reader.size().isValid();
}

} // namespace

QImage opaqueOnWhite(const QImage &picture)
{
    if (!picture.hasAlphaChannel())
        return picture.convertToFormat(QImage::Format_RGB32);
    // Painting onto the white fill blends each translucent pixel with white, e.g. half-transparent
    // black comes out mid grey.
    QImage opaque = newPicture(picture.size());
    opaque.fill(Qt::white);
    QPainter(&opaque).drawImage(0, 0, picture);
    return opaque;
}

void JpegImage::loadFromBytes(const QByteArray &bytes)
{
    if (!isJpeg(bytes))
        throw EInvalidGraphic(QStringLiteral("Die Daten sind kein JPEG-Bild."));
    m_bytes = bytes;
    m_pixels = QImage();
}

void JpegImage::assign(const QImage &pixels)
{
    m_bytes.clear();
    m_pixels = opaqueOnWhite(pixels);
}

QImage JpegImage::toImage() const
{
    // Pixels win when present; with neither pixels nor bytes, the null image is returned.
    if (!m_pixels.isNull() || m_bytes.isEmpty())
        return m_pixels;
    return readPictureBytes(m_bytes, kJpegFormat).convertToFormat(QImage::Format_RGB32);
}

QByteArray JpegImage::saveToBytes() const
{
    if (!m_bytes.isEmpty())
        return m_bytes;
    if (m_pixels.isNull())
        throw EInvalidGraphic(QStringLiteral("Das JPEG-Bild ist leer."));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, kJpegFormat);
    writer.setQuality(m_quality);
    writer.setProgressiveScanWrite(m_progressive);
    if (!writer.write(m_pixels))
        throw EInvalidGraphic(QStringLiteral("Das Bild kann nicht als JPEG gespeichert werden."));
    return buffer.data();
}

} // namespace graphics
