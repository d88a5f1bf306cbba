/*
 * Checks how TKolmPanel paints through the installed theme and with its own frame. A
 * RecordingTheme logs each theme call with its name, rectangles, colour and item record. The tests
 * clear that log after setting the panel up, render the panel off screen, and compare the order
 * and arguments of the calls. The last test reads pixels of the rendered image, with no recording
 * theme installed.
 */
#include "controls/KolmPanel.h"
#include "tests/controls/WidgetRendering.h"
#include "tests/support/RecordingTheme.h"

#include <gtest/gtest.h>

using namespace theme;

namespace {

// The item record expected in PaintFrame and both PaintButton calls; only Enabled varies, and it
// is false here because the panel is disabled.
TTBXItemInfo normalRecord(bool enabled)
{
    TTBXItemInfo info;
    info.ViewType = 0x1001;
    info.ItemOptions = 0x21;
    info.Enabled = enabled;
    return info;
}

} // namespace

TEST(KolmPanelTest, paintsThemeOverThePanelAndAgainInsideWithThemeBackground)
{
    RecordingTheme::Installed theme;
    TKolmPanel panel;
    panel.resize(80, 30);
    panel.setColor(0x00ABCDEF);
    panel.setEnabled(false);
    // Clearing after setup keeps calls made while resizing, colouring and disabling out of the
    // log.
    theme->clear();
    renderWidget(panel);

    ASSERT_EQ(theme->names(), (QStringList{"PaintFrame", "PaintBackgnd", "PaintDock", "PaintButton",
                                           "PaintDock", "PaintButton", "PaintBackgnd"}));
    // The inner pass works one pixel in from each side, so 80 x 30 at (0, 0) shrinks to 78 x 28 at
    // (1, 1).
    const QRect client(0, 0, 80, 30);
    const QRect inner(1, 1, 78, 28);
    const auto &calls = theme->calls();
    for (int i : {0, 3, 5})
        EXPECT_EQ(calls[i].itemInfo, normalRecord(false)) << i;
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(calls[i].rect, client) << i;
    for (int i = 4; i < 7; ++i)
        EXPECT_EQ(calls[i].rect, inner) << i;
    for (int i : {1, 6}) {
        EXPECT_EQ(calls[i].dockRect, calls[i].rect);
        EXPECT_EQ(calls[i].clipRect, calls[i].rect);
        EXPECT_EQ(calls[i].color, 0x00ABCDEFu);
        EXPECT_FALSE(calls[i].transparent);
        EXPECT_EQ(calls[i].viewType, 0x1001);
    }
    for (int i : {2, 4}) {
        EXPECT_EQ(calls[i].dockRect, calls[i].rect);
        EXPECT_EQ(calls[i].index, 1);
    }
}

TEST(KolmPanelTest, themedOnlyOnceWithoutThemeBackgroundAndNotAtAllUnthemed)
{
    RecordingTheme::Installed theme;
    TKolmPanel panel;
    panel.setThemeBackground(false);
    theme->clear();
    renderWidget(panel);
    EXPECT_EQ(theme->names(),
              (QStringList{"PaintFrame", "PaintBackgnd", "PaintDock", "PaintButton"}));

    // With theming off the panel makes no theme call at all, not even the outer four.
    panel.setThemed(false);
    theme->clear();
    renderWidget(panel);
    EXPECT_TRUE(theme->calls().isEmpty());
}

TEST(KolmPanelTest, framedPanelHasAGrayRingAroundItsColour)
{
    TKolmPanel panel;
    panel.resize(40, 20);
    panel.setColor(forms::RGB(200, 220, 240));
    QImage image = renderWidget(panel);
    // Corners and edge midpoints of the 40 x 20 image must all be frame gray, while (1, 1) just
    // inside already shows the panel colour.
    for (const QPoint corner : {QPoint(0, 0), QPoint(39, 0), QPoint(0, 19), QPoint(39, 19),
                                QPoint(20, 0), QPoint(20, 19), QPoint(0, 10), QPoint(39, 10)})
        EXPECT_EQ(image.pixel(corner), qRgb(128, 128, 128)) << corner.x() << "," << corner.y();
    EXPECT_EQ(image.pixel(1, 1), qRgb(200, 220, 240));

    panel.setFramed(false);
    image = renderWidget(panel);
    EXPECT_NE(image.pixel(20, 0), qRgb(128, 128, 128));
    EXPECT_EQ(image.pixel(1, 1), qRgb(200, 220, 240));
}
