/*
 * Tests forms::RadioButton in a group of four sibling buttons. Checking one clears the others.
 * OnClick fires once each time a button becomes checked, whether in code or by the mouse, but not
 * when it is re-checked or unchecked.
 */
#include "platform/forms/RadioButton.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace forms;

namespace {

// The four sort choices side by side.
class RadioButtonTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Each button is parented to group, which deletes them. They sit 20 pixels apart (0, 20,
        // 40, 60) inside the 90-pixel-high group, so a click hits only one.
        for (const char *caption : {"ABC", "Favoriten", "Häufigkeit", "Preis"}) {
            auto *button = new RadioButton(QString::fromUtf8(caption), &group);
            button->move(0, 20 * int(buttons.size()));
            // Every OnClick appends the button's caption, so clicked records both the order and
            // the number of clicks.
            QObject::connect(button, &RadioButton::OnClick,
                             [this, button] { clicked.append(button->text()); });
            buttons.append(button);
        }
        group.resize(120, 90);
        group.show();
    }

    QList<bool> checked() const
    {
        QList<bool> states;
        for (const RadioButton *button : buttons)
            states.append(button->Checked());
        return states;
    }

    QWidget group;
    QList<RadioButton *> buttons;
    QStringList clicked;
};

TEST_F(RadioButtonTest, checkingOneUnchecksTheOthersAndRunsItsClickOnce)
{
    buttons[2]->setChecked(true);
    buttons[2]->setChecked(true);
    EXPECT_EQ(checked(), (QList<bool>{false, false, true, false}));
    EXPECT_EQ(clicked, QStringList{"Häufigkeit"});

    buttons[2]->setChecked(false);
    EXPECT_EQ(checked(), (QList<bool>{false, false, false, false})) << "none may be checked";
    EXPECT_EQ(clicked.size(), 1);
}

TEST_F(RadioButtonTest, theUsersClickChecksAndAClickOnTheCheckedOneChangesNothing)
{
    // This check from code already counts as a click, so clicked starts with "ABC". The second
    // mouse click on Preis adds nothing.
    buttons[0]->setChecked(true);
    QTest::mouseClick(buttons[3], Qt::LeftButton);
    QTest::mouseClick(buttons[3], Qt::LeftButton);

    EXPECT_EQ(checked(), (QList<bool>{false, false, false, true}));
    EXPECT_EQ(clicked, (QStringList{"ABC", "Preis"}));
}

} // namespace
