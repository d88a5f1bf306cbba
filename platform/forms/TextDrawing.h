#pragma once

#include <QRect>
#include <QSize>
#include <QString>

class QFont;
class QPainter;

namespace forms {

// Text-drawing flags with the numbers the controls' drawing rules use.
enum TextFormat : unsigned
{
    DT_LEFT = 0x0,
    DT_CENTER = 0x1,
    DT_RIGHT = 0x2,
    DT_VCENTER = 0x4,
    DT_BOTTOM = 0x8,
    DT_WORDBREAK = 0x10,
    DT_SINGLELINE = 0x20,
    DT_NOCLIP = 0x40,
    DT_CALCRECT = 0x400,
    DT_NOPREFIX = 0x800,
    DT_PATH_ELLIPSIS = 0x4000,
    DT_END_ELLIPSIS = 0x8000,
};

// Draws the text into the rectangle in the canvas's font and pen colour, without a background.
// Unless DT_NOPREFIX is given, '&' underlines the next character and "&&" stands for '&'.
// Vertical placement applies to single lines only. With DT_CALCRECT nothing is drawn: the
// rectangle's right and bottom edges are moved to fit the text (a word-wrapped text keeps the
// given width for its lines). Returns the height of the text.
int DrawText(QPainter &canvas, const QString &text, QRect &rect, unsigned format);

// The size the text takes in the font with the format (DT_SINGLELINE, DT_NOPREFIX, and
// DT_WORDBREAK within the width).
QSize TextExtent(const QFont &font, const QString &text, unsigned format, int width = 0);

// The text as a one-line cell shows it: each line break (CR LF, CR, LF, a line or paragraph
// separator) becomes one blank.
QString singleLine(QString text);

// The text as it is shown on one line of the given width with the format's ellipsis style.
QString elidedText(const QPainter &canvas, const QString &text, int width, unsigned format);

} // namespace forms
