/*
 * Checks the pure layout, sizing, caption-splitting and gradient helpers behind TKolmButton
 * without creating a widget. Each layout and size case uses the same 40-by-14 caption, and the
 * gradient cases paint FillGradient into a QImage and read the pixels back. forms::Rect takes
 * left, top, right and bottom edges, while QRect takes a width and a height, so Rect(4, 4, 20, 20)
 * and QRect(4, 4, 16, 16) are the same rectangle.
 */
#include "controls/KolmButton.h"
#include "platform/forms/Rect.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using forms::Rect;

namespace {

// One table row: an empty optional image means no glyph, and glyph and caption are the rectangles
// ButtonContentRects must return for that button size and layout.
struct LayoutCase
{
    const char *name;
    QSize button;
    std::optional<QSize> image;
    TGlyphLayout layout;
    QRect glyph;
    QRect caption;
};

} // namespace

TEST(KolmButtonLayoutTest, glyphAndCaptionRectanglesPerLayout)
{
    const QSize caption(40, 14);
    const QSize image(16, 16);
    // With a spacing of 4, a 16-wide glyph and the 40-wide caption take 16 + 4 + 40 = 60 pixels.
    // In the 100-wide "right" case that centres at (100 - 60) / 2 = 20, so the caption lies at
    // 20..60 and the glyph at 64..80. At 49 wide the offset is -11 / 2 = -5, so the expected
    // rectangles run past both edges. Vertically, "top" stacks 16 + 4 + 14 = 34 pixels in 60 and
    // starts at 13.
    const LayoutCase cases[] = {
        {"no glyph", {100, 24}, std::nullopt, glyLeft, QRect(), Rect(5, 3, 98, 21)},
        {"left", {100, 24}, image, glyLeft, Rect(4, 4, 20, 20), Rect(24, 5, 99, 19)},
        {"right", {100, 24}, image, glyRight, Rect(64, 4, 80, 20), Rect(20, 5, 60, 19)},
        {"right, too narrow", {49, 24}, image, glyRight, Rect(39, 4, 55, 20), Rect(-5, 5, 35, 19)},
        {"top", {100, 60}, image, glyTop, Rect(42, 13, 58, 29), Rect(30, 33, 70, 47)},
        {"bottom", {100, 60}, image, glyBottom, Rect(42, 31, 58, 47), Rect(30, 13, 70, 27)},
    };
    for (const LayoutCase &c : cases) {
        const GlyphCaptionRects rects = ButtonContentRects(c.button, c.image, caption, c.layout, 4);
        EXPECT_EQ(rects.glyph, c.glyph) << c.name;
        EXPECT_EQ(rects.caption, c.caption) << c.name;
    }
}

// Each size is the content plus 12 in both directions. With no glyph that is 40 + 12 by 14 + 12. A
// side glyph adds its width and the spacing to the width, and the height becomes max(14, 16) + 12
// = 28. A top or bottom glyph adds to the height instead: 14 + 2 + 8 + 12 = 36 for the last call,
// whose 50-wide image sets the width to 62.
TEST(KolmButtonLayoutTest, autoSizeAddsTwelvePixelsAroundTheContent)
{
    const QSize caption(40, 14);
    EXPECT_EQ(ButtonAutoSize(std::nullopt, caption, glyLeft, 4), QSize(52, 26));
    EXPECT_EQ(ButtonAutoSize(QSize(16, 16), caption, glyRight, 4), QSize(72, 28));
    EXPECT_EQ(ButtonAutoSize(QSize(16, 16), caption, glyTop, 4), QSize(52, 46));
    EXPECT_EQ(ButtonAutoSize(QSize(50, 8), caption, glyBottom, 2), QSize(62, 36));
}

// The prefix is the text inside the first parentheses with a space appended, and the rest starts
// right after the first ')'; text before the '(' is dropped. A ')' ahead of any '(' still splits,
// leaving only the space as the prefix. A caption without a ')' is not split.
TEST(KolmButtonLayoutTest, prefixedCaptionsSplitAtTheFirstParentheses)
{
    using Split = std::optional<std::pair<QString, QString>>;
    EXPECT_EQ(SplitPrefixedCaption(QStringLiteral("(F5) Speichern")),
              Split({QStringLiteral("F5 "), QStringLiteral(" Speichern")}));
    EXPECT_EQ(SplitPrefixedCaption(QStringLiteral("weg(X)Rest (2)")),
              Split({QStringLiteral("X "), QStringLiteral("Rest (2)")}));
    EXPECT_EQ(SplitPrefixedCaption(QStringLiteral("a)b(c")),
              Split({QStringLiteral(" "), QStringLiteral("b(c")}));
    EXPECT_EQ(SplitPrefixedCaption(QStringLiteral("&Speichern")), std::nullopt);
    EXPECT_EQ(SplitPrefixedCaption(QStringLiteral("(offen")), std::nullopt);
}

TEST(KolmButtonLayoutTest, prefixAndRestRectanglesCentreTogetherRoundingHalvesToEven)
{
    // TR is 98 - 5 = 93 pixels wide. Uncentred, the prefix starts at the left edge and the rest
    // fills up to the right edge. Centred, the leftover width is halved, and a half pixel goes to
    // the even number.
    const QRect TR = Rect(5, 3, 98, 21);
    EXPECT_EQ(PrefixedCaptionRects(TR, 20, 30, false),
              std::make_pair(Rect(5, 3, 25, 21), Rect(25, 3, 98, 21)));
    // (93 - 30 - 20) / 2 = 21.5 -> 22
    EXPECT_EQ(PrefixedCaptionRects(TR, 20, 30, true),
              std::make_pair(Rect(27, 3, 47, 21), Rect(47, 3, 76, 21)));
    // (93 - 30 - 22) / 2 = 20.5 -> 20
    EXPECT_EQ(PrefixedCaptionRects(TR, 22, 30, true),
              std::make_pair(Rect(25, 3, 47, 21), Rect(47, 3, 78, 21)));
}

namespace {

// Fills the whole image with magenta first, so any pixel that FillGradient leaves untouched reads
// back as qRgb(255, 0, 255).
QImage gradient(QSize size, QRect area, forms::TColor start, forms::TColor end, TGradDir dir)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QPainter canvas(&image);
    FillGradient(canvas, area, start, end, dir);
    return image;
}

} // namespace

TEST(KolmButtonLayoutTest, fillGradientRunsFromStartAtTheBottomToEndAtTheTop)
{
    const QImage image = gradient(QSize(12, 8), Rect(1, 2, 11, 7), forms::RGB(0, 200, 10),
                                  forms::RGB(200, 100, 0), tGTopBottom);
    // Five rows, D = 4; channel = start + (end - start) * i / 4, truncated toward zero.
    const QRgb rows[] = {qRgb(200, 100, 0), qRgb(150, 125, 3), qRgb(100, 150, 5), qRgb(50, 175, 8),
                         qRgb(0, 200, 10)};
    // Rect(1, 2, 11, 7) covers columns 1 to 10 and rows 2 to 6; each row must be a single colour,
    // which is checked at both outer columns.
    for (int y = 2; y < 7; ++y) {
        EXPECT_EQ(image.pixel(1, y), rows[y - 2]) << "row " << y;
        EXPECT_EQ(image.pixel(10, y), rows[y - 2]) << "row " << y;
    }
    // One pixel beyond each edge of the area must keep the magenta fill.
    EXPECT_EQ(image.pixel(0, 3), qRgb(255, 0, 255));
    EXPECT_EQ(image.pixel(11, 3), qRgb(255, 0, 255));
    EXPECT_EQ(image.pixel(5, 1), qRgb(255, 0, 255));
    EXPECT_EQ(image.pixel(5, 7), qRgb(255, 0, 255));
}

TEST(KolmButtonLayoutTest, fillGradientLeftRightStartsAtTheRightmostColumn)
{
    // A plain 10 as the start TColor reads back as red 10, and it lands in column 3, the
    // rightmost.
    const QImage image =
        gradient(QSize(4, 2), QRect(0, 0, 4, 2), 10, forms::RGB(0, 0, 0), tGLeftRight);
    // D = 3: 10, 10 - 10/3 = 7 (not 6), 10 - 20/3 = 4, 0.
    EXPECT_EQ(image.pixel(3, 0), qRgb(10, 0, 0));
    EXPECT_EQ(image.pixel(2, 1), qRgb(7, 0, 0));
    EXPECT_EQ(image.pixel(1, 0), qRgb(4, 0, 0));
    EXPECT_EQ(image.pixel(0, 1), qRgb(0, 0, 0));
}

TEST(KolmButtonLayoutTest, fillGradientOfOneOrNoLineDoesNotFail)
{
    // A one-row area has no steps between its first and last row, so that row must simply get the
    // start colour. A zero-height area must paint nothing.
    QImage one =
        gradient(QSize(3, 3), QRect(0, 1, 3, 1), forms::RGB(1, 2, 3), forms::clWhite, tGTopBottom);
    EXPECT_EQ(one.pixel(1, 1), qRgb(1, 2, 3));
    EXPECT_EQ(one.pixel(1, 0), qRgb(255, 0, 255));
    QImage none =
        gradient(QSize(3, 3), QRect(0, 1, 3, 0), forms::clBlack, forms::clWhite, tGTopBottom);
    EXPECT_EQ(none.pixel(1, 1), qRgb(255, 0, 255));
}
