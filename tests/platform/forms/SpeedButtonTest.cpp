/*
 * Checks that clicking a forms::SpeedButton fires OnClick once without taking the focus from the
 * line edit, and that the button is flat and shows its 16x16 glyph at that size.
 */
#include "platform/forms/SpeedButton.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

TEST(SpeedButtonTest, aClickLeavesTheFocusWhereItWas)
{
    QWidget window;
    auto *edit = new QLineEdit(&window);
    auto *button = new forms::SpeedButton(&window);
    QPixmap glyph(16, 16);
    glyph.fill(Qt::darkBlue);
    button->setGlyph(glyph);
    button->setGeometry(120, 0, 25, 25);
    window.show();
    // Focus only counts in an active window, so the test waits for activation before giving the
    // edit focus.
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    edit->setFocus();

    QSignalSpy clicks(button, &forms::SpeedButton::OnClick);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_TRUE(button->Flat());
    EXPECT_EQ(button->iconSize(), QSize(16, 16));
}
