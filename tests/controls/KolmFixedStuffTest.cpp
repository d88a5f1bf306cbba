/*
 * Tests the check box and label controls. A click always sets a modified flag that stays set,
 * toggles the state and fires OnChange. Painting asks the theme for the view colour, fills the
 * background and draws one frame-control glyph whose state flags carry checked, grayed, disabled
 * and shown-modified. A focus request is answered at once and carried out later through the event
 * loop. The label takes its own font and colour whatever its parent sets.
 */
#include "controls/KolmFixedStuff.h"
#include "tests/controls/WidgetRendering.h"
#include "tests/support/RecordingTheme.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace theme;

TEST(KolmCheckBoxTest, aClickSetsModifiedForGoodAndToggles)
{
    TKolmCheckBox box;
    int changes = 0;
    QObject::connect(&box, &TKolmCheckBox::OnChange, [&] { ++changes; });
    EXPECT_FALSE(box.Modified());

    box.click();
    EXPECT_TRUE(box.Modified());
    EXPECT_TRUE(box.Checked());
    box.click();
    EXPECT_TRUE(box.Modified()) << "the box never resets it";
    EXPECT_FALSE(box.Checked());
    EXPECT_EQ(changes, 2);

    TKolmCheckBox hidden;
    hidden.hide();
    hidden.click();
    EXPECT_TRUE(hidden.Modified()) << "a box that cannot take the focus is clicked all the same";
    EXPECT_TRUE(hidden.Checked());
}

TEST(KolmCheckBoxTest, paintsBackgroundThenTheGlyphWithItsStateFlags)
{
    struct Case
    {
        const char *name;
        TCheckBoxState state;
        bool enabled;
        bool modified;
        bool showModified;
        int flags;
    };
    // Flag values in the table: checked adds 1, grayed 2 and disabled 4; a modified box adds 0x40
    // only while showModified is on. For example, "disabled, grayed" expects 4 + 2 = 6, and
    // "modified, not shown" expects plain 1.
    const Case cases[] = {
        {"unchecked", cbUnchecked, true, false, false, 0},
        {"checked", cbChecked, true, false, false, 1},
        {"grayed", cbGrayed, true, false, false, 2},
        {"disabled, checked", cbChecked, false, false, false, 4 + 1},
        {"disabled, grayed", cbGrayed, false, false, false, 4 + 2},
        {"modified, shown", cbChecked, true, true, true, 0x40 + 1},
        {"modified, not shown", cbChecked, true, true, false, 1},
    };
    for (const Case &c : cases) {
        RecordingTheme::Installed theme;
        TKolmCheckBox box;
        box.resize(120, 21);
        box.setText(QStringLiteral("Favorit"));
        box.setState(c.state);
        box.setEnabled(c.enabled);
        box.setModified(c.modified);
        box.setShowModifiedColor(c.showModified);
        // Clearing after the setters drops any theme calls they caused, so the three expected
        // names belong to the render alone.
        theme->clear();
        renderWidget(box);

        ASSERT_EQ(theme->names(),
                  (QStringList{"GetViewColor", "PaintBackgnd", "PaintFrameControl"}))
            << c.name;
        const ThemeCall &background = theme->calls()[1];
        EXPECT_EQ(background.rect, QRect(0, 0, 120, 21));
        EXPECT_EQ(background.color, theme->viewColor);
        const ThemeCall &glyph = theme->calls()[2];
        EXPECT_EQ(glyph.index, 1) << c.name;
        EXPECT_EQ(glyph.state, c.flags) << c.name;
        // The 13-pixel glyph sits at the left edge and is centred vertically in 21 pixels: (0 + 21
        // + 1 - 13) div 2 = 4.
        EXPECT_EQ(glyph.rect, QRect(0, 4, 13, 13)) << c.name;
    }
}

TEST(KolmCheckBoxTest, rightJustifiedGlyphSitsAtTheRightEdgeLessMargins)
{
    RecordingTheme::Installed theme;
    TKolmCheckBox box;
    box.resize(120, 30);
    box.setAlignment(forms::taRightJustify);
    // The right margin of 4 puts the glyph's right edge at 120 - 4 = 116, so its left edge is at
    // 116 - 13 = 103.
    box.setMargins(QMargins(2, 3, 4, 5));
    theme->clear();
    renderWidget(box);
    // Client less margins: (2, 3) to (116, 25); top = (3 + 25 + 1 - 13) div 2 = 8.
    EXPECT_EQ(theme->callsNamed(QStringLiteral("PaintFrameControl"))[0].rect,
              QRect(103, 8, 13, 13));
}

TEST(KolmCheckBoxTest, requestFocusAsksLaterAndAnswersForNow)
{
    QWidget window;
    auto *edit = new QLineEdit(&window);
    auto *box = new TKolmCheckBox(&window);
    box->move(0, 30);
    window.show();
    // The focus checks below need an active window, so the test waits for activation before giving
    // the edit the focus.
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    edit->setFocus();

    // While the edit holds the focus, the request returns false and the focus change happens only
    // once events are processed; once the box has the focus, a second request returns true.
    EXPECT_FALSE(box->RequestFocus());
    QCoreApplication::processEvents();
    EXPECT_TRUE(box->hasFocus());
    EXPECT_TRUE(box->RequestFocus());

    // A hidden box cannot take the focus, so the request fails.
    box->hide();
    EXPECT_FALSE(box->RequestFocus());
}

TEST(KolmLabelTest, usesVerdanaTenInTheWindowTextColour)
{
    QWidget parent;
    // The parent's Courier 20 and gray colour are not inherited; the label must come out as
    // Verdana 10 in the window-text colour.
    parent.setFont(QFont(QStringLiteral("Courier"), 20));
    forms::setFontColor(parent, forms::clGray);
    TKolmLabel label(&parent);
    EXPECT_EQ(label.font().family(), QStringLiteral("Verdana"));
    EXPECT_EQ(label.font().pointSize(), 10);
    EXPECT_EQ(forms::fontColor(label), forms::ColorToRGB(forms::clWindowText));
}
