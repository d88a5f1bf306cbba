#pragma once

#include <QByteArray>
#include <QImage>

namespace graphics {

// The picture in 24-bit colour (RGB32) as it shows on white: JPEG has no transparency, and white
// is the background pictures are shown and printed on. A null picture stays null.
QImage opaqueOnWhite(const QImage &picture);

// A JPEG picture: either the bytes of a JPEG file, kept as they came, or pixels that are encoded
// with the picture's own options when it is saved. Pixels are held in 24-bit colour (RGB32).
class JpegImage
{
public:
    static constexpr int kDefaultQuality = 90;

    bool isEmpty() const { return m_bytes.isEmpty() && m_pixels.isNull(); }

    int compressionQuality() const { return m_quality; }
    void setCompressionQuality(int quality) { m_quality = quality; }
    bool progressiveEncoding() const { return m_progressive; }
    void setProgressiveEncoding(bool progressive) { m_progressive = progressive; }

    // Takes a JPEG file's bytes; throws EInvalidGraphic when they are no JPEG picture.
    void loadFromBytes(const QByteArray &bytes);
    // Takes pixels; a null image empties the picture.
    void assign(const QImage &pixels);

    // The pixels, decoded from the bytes when the picture holds bytes; null when empty.
    QImage toImage() const;
    // The bytes of a JPEG file; throws EInvalidGraphic when empty or when encoding fails.
    QByteArray saveToBytes() const;

private:
    QByteArray m_bytes;
    QImage m_pixels;
    int m_quality = kDefaultQuality;
    bool m_progressive = false;
};

} // namespace graphics
