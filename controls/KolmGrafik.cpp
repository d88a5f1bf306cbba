/*
 * Resizes a decoded JPEG picture into a target box with the Lanczos3 filter, optionally keeping
 * the aspect ratio and drawing a one-pixel frame, and assigns the result to the target image.
 */
#include "controls/KolmGrafik.h"

#include "platform/graphics/GraphicsErrors.h"
#include "platform/graphics/Lanczos3.h"

#include <QPainter>

namespace {

QSize boxFor(QSize picture, int width, int height, bool keepAspect)
{
    if (!keepAspect)
        return {width, height};
    // Whichever side is too long for the ratio is fitted. For example, 400 x 300 into 300 x 300
    // gives 1 < 1.333, so the result is 300 x int(300 / 1.333) = 225.
    const double ratio = double(picture.width()) / picture.height();
    if (double(width) / height > ratio)
        return {int(height * ratio), height};
    return {width, int(width / ratio)};
}

void drawFrame(QImage &picture, const QColor &colour)
{
    QPainter painter(&picture);
    const int w = picture.width();
    const int h = picture.height();
    // Four one-pixel strips form the ring: top, bottom, left and right, with the corners painted
    // twice.
    painter.fillRect(0, 0, w, 1, colour);
    painter.fillRect(0, h - 1, w, 1, colour);
    painter.fillRect(0, 0, 1, h, colour);
    painter.fillRect(w - 1, 0, 1, h, colour);
}

} // namespace

bool fJpgKopieren(const graphics::JpegImage &aQuellJPEG, graphics::JpegImage &aZielJPEG,
                  int iZielBreite, int iZielHoehe, bool bVerhaeltnisBeibehalten,
                  bool bRahmenZeichnen, forms::TColor aRahmenfarbe)
{
    // The source is decoded into its own image first. The target may then be the source object
    // itself, and an empty picture throws before the target is touched.
    const QImage source = aQuellJPEG.toImage();
    if (source.isNull())
        throw graphics::EInvalidGraphic(QStringLiteral("Das Bild ist leer."));
    const QSize box = boxFor(source.size(), iZielBreite, iZielHoehe, bVerhaeltnisBeibehalten);
    QImage resized = graphics::resampleLanczos3(source, box);
    if (bRahmenZeichnen)
        drawFrame(resized, forms::toQColor(aRahmenfarbe));
    aZielJPEG.assign(resized);
    return true;
}
