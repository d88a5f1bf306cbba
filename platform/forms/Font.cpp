/*
 * Builds fonts that set every style attribute explicitly instead of inheriting them.
 */
#include "platform/forms/Font.h"

namespace forms {

QFont ControlFont(const QString &family, int pointSize, bool bold)
{
    QFont font(family, pointSize);
    font.setBold(bold);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    return font;
}

QFont PixelFont(const QString &family, int pixels, bool bold)
{
    // setPixelSize replaces the point size of 1, so only the pixel height counts.
    QFont font = ControlFont(family, 1, bold);
    font.setPixelSize(pixels);
    return font;
}

} // namespace forms
