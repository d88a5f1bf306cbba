/*
 * Tests the colour helpers: packed colour values with red in the low byte, conversions to and from
 * QColor, and system colour constants that resolve through the current application palette.
 */
#include "platform/forms/Color.h"

#include <QApplication>
#include <QPalette>

#include <gtest/gtest.h>

using namespace forms;

TEST(ColorTest, rgbColoursAreStoredAsBlueGreenRed)
{
    // Red 0x12 goes to bits 0-7, green 0x34 to bits 8-15 and blue 0x56 to bits 16-23, giving
    // 0x00563412.
    EXPECT_EQ(RGB(0x12, 0x34, 0x56), 0x00563412u);
    EXPECT_EQ(GetRValue(0x00563412), 0x12);
    EXPECT_EQ(GetGValue(0x00563412), 0x34);
    EXPECT_EQ(GetBValue(0x00563412), 0x56);
    EXPECT_EQ(toQColor(clBlue), QColor(0, 0, 255));
    EXPECT_EQ(toQColor(clSkyBlue), QColor(166, 202, 240));
    EXPECT_EQ(fromQColor(QColor(1, 2, 3)), 0x00030201u);
}

TEST(ColorTest, systemColoursFollowTheApplicationPalette)
{
    const QPalette previous = QApplication::palette();
    QPalette palette = previous;
    palette.setColor(QPalette::Button, QColor(10, 20, 30));
    palette.setColor(QPalette::Dark, QColor(40, 50, 60));
    QApplication::setPalette(palette);

    EXPECT_TRUE(isSystemColor(clBtnFace));
    EXPECT_FALSE(isSystemColor(clGray));
    // clBtnFace resolves to the palette's Button colour and clBtnShadow to its Dark colour; a
    // plain colour such as clGray passes through unchanged.
    EXPECT_EQ(ColorToRGB(clBtnFace), RGB(10, 20, 30));
    EXPECT_EQ(ColorToRGB(clBtnShadow), RGB(40, 50, 60));
    EXPECT_EQ(ColorToRGB(clGray), clGray);

    // The palette is global, so it is restored for the tests that follow.
    QApplication::setPalette(previous);
}

TEST(ColorTest, theInactiveCaptionColourIsTheDesktopDefaultQtHasNoRoleFor)
{
    EXPECT_TRUE(isSystemColor(clInactiveCaption));
    // A fixed value, since no palette role supplies it.
    EXPECT_EQ(toQColor(clInactiveCaption), QColor(191, 205, 219));
}
