/*
 * Finds out which theme-change codes make each control repaint. A subclass wraps the control and
 * counts its paintEvent calls. The test sends each code from 1 to 5 and processes events after
 * each one.
 */
#include "controls/KolmButton.h"
#include "controls/KolmFixedStuff.h"
#include "controls/KolmGroupBox.h"
#include "controls/KolmPanel.h"
#include "platform/theme/ThemeChangeHub.h"

#include <QPaintEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Counts the paints of any of the controls.
template <typename Control> class Counted : public Control
{
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        ++paints;
        Control::paintEvent(event);
    }
};

template <typename Control> QList<int> codesThatRepaint()
{
    Counted<Control> control;
    control.resize(80, 30);
    control.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&control));
    // Lets the first paints after showing finish before counting starts.
    QCoreApplication::processEvents();
    QList<int> repainting;
    for (int code = 1; code <= 5; ++code) {
        // The count is reset for each code, so every code is judged only by the paints that
        // followed it.
        control.paints = 0;
        theme::SendThemeChange(code);
        QCoreApplication::processEvents();
        if (control.paints > 0)
            repainting << code;
    }
    return repainting;
}

} // namespace

TEST(ThemeChangeReactionTest, eachControlRepaintsOnTheCodesItHandles)
{
    EXPECT_EQ(codesThatRepaint<TKolmButton>(), (QList<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(codesThatRepaint<TKolmPanel>(), QList<int>{2});
    EXPECT_EQ(codesThatRepaint<TKolmGroupBox>(), QList<int>{2});
    EXPECT_EQ(codesThatRepaint<TKolmCheckBox>(), (QList<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(codesThatRepaint<TKolmLabel>(), QList<int>{});
}
