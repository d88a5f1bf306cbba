#pragma once

#include <QColor>

#include <cstdint>

class QWidget;

namespace forms {

// A colour as the program stores and compares it: 0x00BBGGRR for an RGB colour, 0xFF0000nn for
// the system colour nn, which follows the desktop's palette.
using TColor = std::uint32_t;

constexpr TColor clBlack = 0x00000000;
constexpr TColor clWhite = 0x00FFFFFF;
constexpr TColor clGray = 0x00808080;
constexpr TColor clRed = 0x000000FF;
constexpr TColor clBlue = 0x00FF0000;
constexpr TColor clSkyBlue = 0x00F0CAA6;

constexpr TColor clInactiveCaption = 0xFF000003;
constexpr TColor clWindow = 0xFF000005;
constexpr TColor clWindowText = 0xFF000008;
constexpr TColor clBtnFace = 0xFF00000F;
constexpr TColor clBtnShadow = 0xFF000010;
constexpr TColor clBtnText = 0xFF000012;

constexpr TColor RGB(int red, int green, int blue)
{
    return TColor(red & 0xFF) | TColor(green & 0xFF) << 8 | TColor(blue & 0xFF) << 16;
}
constexpr int GetRValue(TColor color)
{
    return color & 0xFF;
}
constexpr int GetGValue(TColor color)
{
    return color >> 8 & 0xFF;
}
constexpr int GetBValue(TColor color)
{
    return color >> 16 & 0xFF;
}

constexpr bool isSystemColor(TColor color)
{
    return (color & 0xFF000000) == 0xFF000000;
}

// A system colour becomes its current RGB value from the application's palette; an RGB colour
// stays as it is.
TColor ColorToRGB(TColor color);

QColor toQColor(TColor color);
TColor fromQColor(const QColor &color);

// The font colour of a control is the text colour of its palette (active and inactive; a
// disabled control keeps the platform's disabled text), so children inherit it like the font.
TColor fontColor(const QWidget &widget);
void setFontColor(QWidget &widget, TColor color);

// The colour a control's background is filled with (its palette's window colour), so that
// Qt's own fills and the children that inherit the palette agree with the control's Color.
void setBackgroundColor(QWidget &widget, TColor color);

} // namespace forms
