/*
 * Checks DefaultTheme by painting into 40x30 RGB32 images of a known colour and comparing pixels.
 * It covers the metrics that edits rely on and a background fill limited to the overlap of the
 * passed rectangles. Normal items and docks must leave every pixel alone, while pushed or checked
 * items must change the centre. Disabled text gets another colour, and check box glyphs differ per
 * state except the modified flag.
 */
#include "platform/theme/DefaultTheme.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace theme;

namespace {

// An enabled toolbar item with styled options and a gray frame; only the pushed, selected and
// hover values vary between calls.
TTBXItemInfo item(bool pushed, bool selected, TTBXHoverKind hover)
{
    TTBXItemInfo info;
    info.ViewType = ToolbarViewType;
    info.ItemOptions = StyledItemOptions;
    info.Enabled = true;
    info.Pushed = pushed;
    info.Selected = selected;
    info.HoverKind = hover;
    info.FrameColor = forms::clGray;
    return info;
}

// A uniform fill makes any painted pixel show up as a difference.
QImage filled(QColor colour)
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

} // namespace

TEST(DefaultThemeTest, metricsTheEditsAndGroupBoxesRelyOn)
{
    DefaultTheme theme;
    EXPECT_EQ(theme.GetIntegerMetrics(EditButtonWidthMetric), 13);
    EXPECT_TRUE(theme.GetBooleanMetrics(VisualStylesMetric));
}

TEST(DefaultThemeTest, backgroundIsAnOpaqueFillInTheGivenColourWithinTheClipRectangle)
{
    DefaultTheme theme;
    QImage image = filled(Qt::white);
    {
        QPainter canvas(&image);
        // The fill is expected only where both smaller rectangles overlap, x 0 to 19 and y 0 to 9:
        // (19,9) is inside, while (20,5) and (5,10) lie just outside.
        theme.PaintBackgnd(canvas, image.rect(), QRect(0, 0, 20, 30), QRect(0, 0, 40, 10),
                           forms::RGB(10, 20, 30), false, ToolbarViewType);
        // With the flag true, nothing is painted even across the whole image, since the coloured
        // and white pixels checked below survive the black colour.
        theme.PaintBackgnd(canvas, image.rect(), image.rect(), image.rect(), forms::clBlack, true,
                           ToolbarViewType);
    }
    EXPECT_EQ(image.pixel(5, 5), qRgb(10, 20, 30));
    EXPECT_EQ(image.pixel(19, 9), qRgb(10, 20, 30));
    EXPECT_EQ(image.pixel(20, 5), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(5, 10), qRgb(255, 255, 255));
}

TEST(DefaultThemeTest, normalItemsAndDocksLeaveTheControlsOwnBackground)
{
    DefaultTheme theme;
    const QImage before = filled(QColor(200, 100, 50));
    QImage image = before;
    {
        QPainter canvas(&image);
        const TTBXItemInfo normal = item(false, false, hkNone);
        theme.PaintFrame(canvas, image.rect(), normal);
        theme.PaintButton(canvas, image.rect(), normal);
        theme.PaintDock(canvas, image.rect(), image.rect(), DockTop);
    }
    // QImage equality compares every pixel, so any stroke from the three calls would fail it.
    EXPECT_EQ(image, before);
}

TEST(DefaultThemeTest, pressedAndCheckedItemsAreDrawn)
{
    DefaultTheme theme;
    // Pushed while hovered, checked, and checked while hovered; each must change the centre pixel.
    for (const TTBXItemInfo &state : {item(true, false, hkMouseHover), item(false, true, hkNone),
                                      item(false, true, hkMouseHover)}) {
        const QImage before = filled(Qt::white);
        QImage image = before;
        {
            QPainter canvas(&image);
            theme.PaintFrame(canvas, image.rect(), state);
            theme.PaintButton(canvas, image.rect(), state);
        }
        EXPECT_NE(image.pixel(20, 15), before.pixel(20, 15));
    }
    // The lambda builds a disabled copy of the same item inline, so the enabled flag is the only
    // difference.
    EXPECT_NE(theme.GetItemTextColor(item(false, false, hkNone)), theme.GetItemTextColor([] {
        TTBXItemInfo disabled = item(false, false, hkNone);
        disabled.Enabled = false;
        return disabled;
    }()));
}

TEST(DefaultThemeTest, checkBoxGlyphsDifferByState)
{
    DefaultTheme theme;
    QList<QImage> glyphs;
    // Each state, including disabled together with checked, must give a glyph unlike every earlier
    // one.
    for (const int state : {0, CheckBoxChecked, CheckBoxMixed, CheckBoxDisabled,
                            CheckBoxDisabled | CheckBoxChecked}) {
        QImage image = filled(Qt::white);
        QPainter canvas(&image);
        theme.PaintFrameControl(canvas, QRect(2, 2, 13, 13), CheckBoxFrame, state);
        // Painting is ended before the image is copied into the list, because the painter lives on
        // until the loop body ends.
        canvas.end();
        EXPECT_FALSE(glyphs.contains(image)) << "state " << state;
        glyphs << image;
    }
    QImage modified = filled(Qt::white);
    {
        QPainter canvas(&modified);
        theme.PaintFrameControl(canvas, QRect(2, 2, 13, 13), CheckBoxFrame,
                                CheckBoxModified | CheckBoxChecked);
    }
    // The modified flag alone must not change the picture: checked plus modified equals plain
    // checked, glyphs[1].
    EXPECT_EQ(modified, glyphs[1]) << "a modified box looks like any other";
}
