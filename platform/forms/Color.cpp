/*
 * Converts between the program's TColor values and Qt colours, and writes text and background
 * colours into a widget's palette. System colours are looked up in the application palette at each
 * call, so a changed desktop palette shows up at the next conversion. RGB values are only masked
 * and repacked.
 */
#include "platform/forms/Color.h"

#include <QGuiApplication>
#include <QPalette>
#include <QWidget>

namespace forms {

namespace {

QColor systemColor(TColor color)
{
    const QPalette palette = QGuiApplication::palette();
    switch (color) {
    case clInactiveCaption:
        // Qt's palette has no caption colours: the desktop default the forms were designed on.
        return QColor(191, 205, 219);
    case clWindow:
        return palette.color(QPalette::Base);
    case clWindowText:
        return palette.color(QPalette::Text);
    case clBtnFace:
        return palette.color(QPalette::Button);
    case clBtnShadow:
        return palette.color(QPalette::Dark);
    case clBtnText:
        return palette.color(QPalette::ButtonText);
    // Any other system colour, including one with no named constant, falls back to the palette's
    // window colour.
    default:
        return palette.color(QPalette::Window);
    }
}

} // namespace

TColor ColorToRGB(TColor color)
{
    // Masking drops the top byte of a value that is not a system colour; for example, 0x12FF0000
    // becomes clBlue, 0x00FF0000.
    return isSystemColor(color) ? fromQColor(systemColor(color)) : color & 0x00FFFFFF;
}

QColor toQColor(TColor color)
{
    const TColor rgb = ColorToRGB(color);
    return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

TColor fromQColor(const QColor &color)
{
    return RGB(color.red(), color.green(), color.blue());
}

TColor fontColor(const QWidget &widget)
{
    return fromQColor(widget.palette().color(QPalette::WindowText));
}

void setFontColor(QWidget &widget, TColor color)
{
    QPalette palette = widget.palette();
    const QColor text = toQColor(color);
    // The disabled look stays the platform's.
    for (const auto group : {QPalette::Active, QPalette::Inactive})
        for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            palette.setColor(group, role, text);
    widget.setPalette(palette);
}

void setBackgroundColor(QWidget &widget, TColor color)
{
    QPalette palette = widget.palette();
    // Only the Window role is set, so roles such as Base that edit fields use keep their colours.
    palette.setColor(QPalette::Window, toQColor(color));
    widget.setPalette(palette);
}

} // namespace forms
