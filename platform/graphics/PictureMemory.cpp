/*
 * Guards every new picture against one fixed byte limit before Qt allocates it. The pixel count is
 * compared with the limit divided by the bytes per pixel, so the product is never formed.
 * newPicture throws EInvalidGraphic for no area, too many bytes, or a failed allocation.
 */
#include "platform/graphics/PictureMemory.h"

#include "platform/graphics/GraphicsErrors.h"

#include <algorithm>

namespace graphics {

bool fitsPictureMemory(QSize size, int bytesPerPixel)
{
    // Pixels against bytes per pixel, so that no size a header can claim overflows.
    return size.width() > 0 && size.height() > 0 && bytesPerPixel > 0 &&
           qint64(size.width()) * size.height() <= kMaxPictureBytes / bytesPerPixel;
}

int bytesPerPixel(QImage::Format format)
{
    const auto bitsOf = [](int f) {
        return int(QImage::toPixelFormat(QImage::Format(f)).bitsPerPixel());
    };
    int bits = bitsOf(format);
    // An invalid format has no width of its own, so the widest format Qt knows is taken as an
    // upper bound.
    if (format == QImage::Format_Invalid) {
        for (int f = QImage::Format_Mono; f < QImage::NImageFormats; ++f)
            bits = std::max(bits, bitsOf(f));
    }
    // Rounds bits up to whole bytes: 1-bit Mono gives (1+7)/8 = 1, and 24 bits give 3; the result
    // is never below 1.
    return std::max(1, (bits + 7) / 8);
}

QImage newPicture(QSize size, QImage::Format format)
{
    if (size.width() <= 0 || size.height() <= 0)
        throw EInvalidGraphic(QStringLiteral("Das Bild hat keine Fläche (%1 x %2 Pixel).")
                                  .arg(size.width())
                                  .arg(size.height()));
    if (!fitsPictureMemory(size, bytesPerPixel(format)))
        throw EInvalidGraphic(QStringLiteral("Das Bild ist zu groß (%1 x %2 Pixel).")
                                  .arg(size.width())
                                  .arg(size.height()));
    QImage picture(size, format);
    if (picture.isNull())
        throw EInvalidGraphic(
            QStringLiteral("Nicht genug Speicher für ein Bild mit %1 x %2 Pixeln.")
                .arg(size.width())
                .arg(size.height()));
    return picture;
}

} // namespace graphics
