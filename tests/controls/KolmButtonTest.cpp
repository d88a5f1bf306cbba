/*
 * Drives real TKolmButton widgets with the Qt test tools and checks both their behaviour and what
 * they paint. A RecordingTheme is installed per test and logs each theme call with its arguments.
 * Tests clear that log after arranging the button, so only the paint done by renderWidget is
 * compared against the expected call names, rectangles and TTBXItemInfo records. Further tests
 * cover checking, groups, AllowAllUp, modal results, reentrant clicks and deletion from handlers.
 * A fixture that starts with the focus in a line edit tests the Klicken family of focus-aware
 * clicks and caption accelerators.
 */
#include "controls/KolmButton.h"
#include "platform/forms/Form.h"
#include "platform/forms/ImageList.h"
#include "tests/controls/WidgetRendering.h"
#include "tests/support/RecordingTheme.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace theme;

namespace {

// Builds the item record the button is expected to hand the theme. Only the enabled, pushed,
// selected and hover fields vary between states; the other fields are fixed.
TTBXItemInfo buttonRecord(bool enabled, bool pushed, bool selected, TTBXHoverKind hover)
{
    TTBXItemInfo info;
    info.ViewType = 0x1001;
    info.ItemOptions = 0x21;
    info.Enabled = enabled;
    info.Pushed = pushed;
    info.HoverKind = hover;
    info.Selected = selected;
    info.FrameColor = 0x00808080;
    return info;
}

// Reports an 8-bit screen, so the button takes its theme-background path instead of the gradient.
class EightBitButton : public TKolmButton
{
protected:
    int ScreenColorDepth() const override { return 8; }
};

// Sends enter and leave events straight to the widget instead of moving the real pointer, so hover
// state does not depend on where the cursor is.
void enter(QWidget &widget)
{
    QEnterEvent event(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(&widget, &event);
}

void leave(QWidget &widget)
{
    QEvent event(QEvent::Leave);
    QCoreApplication::sendEvent(&widget, &event);
}

// One state-table row: arrange puts the button into the state, and record is the TTBXItemInfo that
// both PaintFrame and PaintButton must receive.
struct StateCase
{
    const char *name;
    std::function<void(TKolmButton &)> arrange;
    TTBXItemInfo record;
    bool onClientRect; // frame and face on the client rectangle, not one pixel outside
};

} // namespace

TEST(KolmButtonTest, paintsTheStateOfItsStateTable)
{
    // Hovering alone is expected to leave HoverKind at hkNone, while a press or hovering a checked
    // button gives hkMouseHover. Only the pressed state paints on the client rectangle instead of
    // one pixel beyond it.
    const StateCase cases[] = {
        {"normal", [](TKolmButton &) {}, buttonRecord(true, false, false, hkNone), false},
        {"pointer over", [](TKolmButton &b) { enter(b); }, buttonRecord(true, false, false, hkNone),
         false},
        {"disabled", [](TKolmButton &b) { b.setEnabled(false); },
         buttonRecord(false, false, false, hkNone), false},
        {"pressed", [](TKolmButton &b) { QTest::mousePress(&b, Qt::LeftButton); },
         buttonRecord(true, true, false, hkMouseHover), true},
        {"checked",
         [](TKolmButton &b) {
             b.setCheckable(true);
             b.setChecked(true);
         },
         buttonRecord(true, false, true, hkNone), false},
        {"checked, pointer over",
         [](TKolmButton &b) {
             b.setCheckable(true);
             b.setChecked(true);
             enter(b);
         },
         buttonRecord(true, false, true, hkMouseHover), false},
        {"checked and disabled",
         [](TKolmButton &b) {
             b.setCheckable(true);
             b.setChecked(true);
             b.setEnabled(false);
         },
         buttonRecord(false, false, true, hkNone), false},
    };
    for (const StateCase &c : cases) {
        // A fresh theme and button for each row keep one state from leaking into the next; the
        // client rectangle below shows that the default size is 100 by 24.
        RecordingTheme::Installed theme;
        TKolmButton button;
        button.setCaption(QStringLiteral("OK"));
        c.arrange(button);
        // Drops the calls made while arranging, so the names list holds only this render's calls.
        theme->clear();
        renderWidget(button);

        ASSERT_EQ(theme->names(), (QStringList{"PaintFrame", "PaintButton", "GetItemTextColor"}))
            << c.name;
        const QRect expected = c.onClientRect ? QRect(0, 0, 100, 24) : QRect(-1, -1, 102, 26);
        // Only the frame and face calls carry the rectangle and the record; GetItemTextColor is
        // checked by name only.
        for (const ThemeCall &call : theme->calls().mid(0, 2)) {
            EXPECT_EQ(call.rect, expected) << c.name;
            EXPECT_EQ(call.itemInfo, c.record) << c.name;
        }
    }
}

TEST(KolmButtonTest, withoutFrameTheFaceLiesOnTheClientRectangle)
{
    RecordingTheme::Installed theme;
    TKolmButton button;
    button.setFramed(false);
    theme->clear();
    renderWidget(button);
    EXPECT_EQ(theme->names(), (QStringList{"PaintButton", "GetItemTextColor"}));
    EXPECT_EQ(theme->calls()[0].rect, QRect(0, 0, 100, 24));
}

TEST(KolmButtonTest, atEightBitsTheBackgroundIsTheThemesInsteadOfTheGradient)
{
    RecordingTheme::Installed theme;
    theme->viewColor = 0x00123456;
    EightBitButton button;
    theme->clear();
    renderWidget(button);
    // GetViewColor is asked first, and its value goes to PaintBackgnd, which receives the client
    // rectangle as its dock, paint and clip rectangle.
    ASSERT_EQ(theme->names().mid(0, 2), (QStringList{"GetViewColor", "PaintBackgnd"}));
    const ThemeCall &background = theme->calls()[1];
    EXPECT_EQ(background.dockRect, QRect(0, 0, 100, 24));
    EXPECT_EQ(background.rect, QRect(0, 0, 100, 24));
    EXPECT_EQ(background.clipRect, QRect(0, 0, 100, 24));
    EXPECT_EQ(background.color, 0x00123456u);
    EXPECT_FALSE(background.transparent);
    EXPECT_EQ(background.viewType, 0x1001);
}

TEST(KolmButtonTest, glyphIsDrawnByTheThemeInItsRectangle)
{
    RecordingTheme::Installed theme;
    forms::ImageList images(16, 16);
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::red);
    // Two images are added so that index 1 proves the button passes its own ImageIndex rather than
    // the first image.
    images.add(pixmap);
    images.add(pixmap);
    TKolmButton button;
    button.setImages(&images);
    button.setImageIndex(1);
    theme->clear();
    renderWidget(button);

    ASSERT_EQ(theme->names(),
              (QStringList{"PaintFrame", "PaintButton", "PaintImage", "GetItemTextColor"}));
    const ThemeCall &image = theme->calls()[2];
    // The 16-by-16 glyph at 4, 4 matches the "left" layout rectangle Rect(4, 4, 20, 20) from
    // ButtonContentRects.
    EXPECT_EQ(image.rect, QRect(4, 4, 16, 16));
    EXPECT_EQ(image.imageList, &images);
    EXPECT_EQ(image.index, 1);
}

TEST(KolmButtonTest, aRemovedImageListIsDropped)
{
    TKolmButton button;
    auto *images = new forms::ImageList(16, 16);
    button.setImages(images);
    // Deleting the list while it is still set must clear the button's pointer, and the render that
    // follows must paint without it.
    delete images;
    EXPECT_EQ(button.Images(), nullptr);
    renderWidget(button);
}

TEST(KolmButtonTest, prefixTakesTheThemesTextColourOnlyWhenDisabled)
{
    RecordingTheme::Installed theme;
    TKolmButton button;
    button.setCaption(QStringLiteral("(F5) Speichern"));
    theme->clear();
    renderWidget(button);
    // Enabled, only the caption asks for the text colour. Disabled, the prefix asks too, which
    // gives the second call.
    EXPECT_EQ(theme->callsNamed(QStringLiteral("GetItemTextColor")).size(), 1);

    button.setEnabled(false);
    theme->clear();
    renderWidget(button);
    EXPECT_EQ(theme->callsNamed(QStringLiteral("GetItemTextColor")).size(), 2);
}

TEST(KolmButtonTest, theFormsFontColourIsReplacedByTheThemesAtTheFirstPaint)
{
    RecordingTheme::Installed theme;
    theme->itemTextColor = 0x00336699;
    TKolmButton button;
    // The form-level font colour set here must be overwritten by the theme's item text colour once
    // the button paints.
    forms::setFontColor(button, forms::clRed);
    renderWidget(button);
    EXPECT_EQ(forms::fontColor(button), 0x00336699u);
}

TEST(KolmButtonTest, unthemedItShowsThePlainButtonWithoutTheThemeOrCaption)
{
    RecordingTheme::Installed theme;
    TKolmButton button;
    button.setCaption(QStringLiteral("Speichern"));
    button.setThemed(false);
    theme->clear();
    renderWidget(button);
    // Unthemed, the button makes no theme call at all, and the Qt text stays empty as well.
    EXPECT_TRUE(theme->calls().isEmpty());
    EXPECT_TRUE(button.text().isEmpty());
}

TEST(KolmButtonTest, staysDownWhenThePointerLeavesAndReleasingOutsideChecksNothing)
{
    RecordingTheme::Installed theme;
    TKolmButton button;
    button.setCheckable(true);
    int changes = 0;
    QObject::connect(&button, &TKolmButton::OnChange, [&] { ++changes; });
    enter(button);
    // Pressed at 5, 5 inside the button and then left, the button must still paint as pushed while
    // the mouse button is held.
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(5, 5));
    leave(button);
    theme->clear();
    renderWidget(button);
    EXPECT_TRUE(theme->calls()[0].itemInfo->Pushed);

    // x = 150 lies outside the 100-wide button, so releasing there completes no click: no
    // OnChange, no check, and the next paint is no longer pushed.
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(150, 5));
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(button.Checked());
    theme->clear();
    renderWidget(button);
    EXPECT_FALSE(theme->calls()[0].itemInfo->Pushed);
}

TEST(KolmButtonTest, withoutCheckableTheChangeHandlerRunsButCheckedNeverChanges)
{
    TKolmButton button;
    int changes = 0;
    QObject::connect(&button, &TKolmButton::OnChange, [&] { ++changes; });
    // The left click and the Space press-and-release each fire OnChange once; the right click
    // fires nothing, hence 2.
    QTest::mouseClick(&button, Qt::LeftButton);
    QTest::keyPress(&button, Qt::Key_Space);
    QTest::keyRelease(&button, Qt::Key_Space);
    QTest::mouseClick(&button, Qt::RightButton);
    EXPECT_EQ(changes, 2);
    EXPECT_FALSE(button.Checked());
}

TEST(KolmButtonTest, allowAllUpLetsASecondClickUncheck)
{
    // Without AllowAllUp, a second click on a checked button leaves it checked; with AllowAllUp,
    // that click unchecks it.
    for (const bool allowAllUp : {false, true}) {
        TKolmButton button;
        button.setCheckable(true);
        button.setAllowAllUp(allowAllUp);
        QTest::mouseClick(&button, Qt::LeftButton);
        EXPECT_TRUE(button.Checked());
        QTest::mouseClick(&button, Qt::LeftButton);
        EXPECT_EQ(button.Checked(), !allowAllUp) << "AllowAllUp " << allowAllUp;
    }
}

TEST(KolmButtonTest, checkingOneButtonOfAPositiveGroupUnchecksTheOther)
{
    // Group 1 makes the buttons exclusive, but group -1 does not, so first stays checked there.
    // otherGroup is moved to group 2 after the loop and keeps its check in both runs.
    for (const int group : {1, -1}) {
        QWidget parent;
        TKolmButton first(&parent);
        TKolmButton second(&parent);
        TKolmButton otherGroup(&parent);
        for (TKolmButton *button : {&first, &second, &otherGroup}) {
            button->setCheckable(true);
            button->setGroupIndex(group);
        }
        otherGroup.setGroupIndex(2);
        otherGroup.setChecked(true);

        QTest::mouseClick(&first, Qt::LeftButton);
        QTest::mouseClick(&second, Qt::LeftButton);
        EXPECT_TRUE(second.Checked());
        EXPECT_EQ(first.Checked(), group < 0) << "group " << group;
        EXPECT_TRUE(otherGroup.Checked());
    }
}

TEST(KolmButtonTest, aChangeHandlerMayDeleteAButtonOfTheGroup)
{
    QWidget parent;
    TKolmButton first(&parent);
    TKolmButton second(&parent);
    QPointer<TKolmButton> third = new TKolmButton(&parent);
    for (TKolmButton *button : {&first, &second, third.data()}) {
        button->setCheckable(true);
        button->setGroupIndex(1);
    }
    first.setChecked(true);
    // Checking second unchecks first, and first's OnChange deletes third while the group is still
    // being handled. The QPointer confirms the deletion, and the remaining buttons must still end
    // in the right states.
    QObject::connect(&first, &TKolmButton::OnChange, [&] { delete third; });

    second.setChecked(true);
    EXPECT_TRUE(third.isNull());
    EXPECT_FALSE(first.Checked());
    EXPECT_TRUE(second.Checked());
}

TEST(KolmButtonTest, theFormTakesTheModalResultBeforeTheHandlerWhichMayChangeIt)
{
    forms::Form form;
    auto *button = new TKolmButton(&form);
    button->setModalResult(forms::mrOk);
    QList<int> seen;
    // Records the form's ModalResult as the handler sees it, then overrides it; ShowModal must
    // return the handler's value.
    QObject::connect(button, &TKolmButton::OnClick, [&] {
        seen << form.ModalResult();
        form.setModalResult(forms::mrGoOn);
    });
    // Queued with a zero timer, so the click arrives inside the event loop that ShowModal runs.
    QTimer::singleShot(0, &form, [&] { QTest::mouseClick(button, Qt::LeftButton); });
    EXPECT_EQ(form.ShowModal(), forms::mrGoOn);
    EXPECT_EQ(seen, QList<int>{forms::mrOk});
}

TEST(KolmButtonTest, aClickArrivingWhileTheHandlerRunsIsNotNested)
{
    TKolmButton button;
    int runs = 0;
    // Both the mouse click and Click() inside the running handler are swallowed, so runs stays 1.
    // Once the handler has returned, Click() runs it again.
    QObject::connect(&button, &TKolmButton::OnClick, [&] {
        ++runs;
        QTest::mouseClick(&button, Qt::LeftButton);
        button.Click();
    });
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(runs, 1);
    button.Click();
    EXPECT_EQ(runs, 2);
}

class KolmButtonFocusTest : public ::testing::Test
{
protected:
    // The button sits at y = 30, below the edit. The window is made active before the edit takes
    // the focus, so that the focus checks in the tests can be met.
    void SetUp() override
    {
        edit = new QLineEdit(&window);
        button = new TKolmButton(&window);
        button->move(0, 30);
        QObject::connect(button, &TKolmButton::OnClick, [this] { ++clicks; });
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        edit->setFocus();
    }

    QWidget window;
    QLineEdit *edit = nullptr;
    TKolmButton *button = nullptr;
    int clicks = 0;
};

TEST_F(KolmButtonFocusTest, klickenNoFocusMoveClicksAndLeavesTheFocus)
{
    EXPECT_TRUE(button->KlickenNoFocusMove());
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(edit->hasFocus());
}

TEST_F(KolmButtonFocusTest, klickenFocusesAndClicks)
{
    EXPECT_TRUE(button->Klicken());
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(button->hasFocus());
}

TEST_F(KolmButtonFocusTest, klickenKeepFocusGivesTheFocusBack)
{
    // Unlike Klicken, the focus ends up back on the edit that had it before the click.
    EXPECT_TRUE(button->KlickenKeepFocus());
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(edit->hasFocus());
}

TEST_F(KolmButtonFocusTest, aHiddenOrDisabledButtonIsNotClicked)
{
    button->setEnabled(false);
    EXPECT_FALSE(button->Klicken());
    EXPECT_FALSE(button->KlickenNoFocusMove());
    EXPECT_FALSE(button->KlickenKeepFocus());
    button->setEnabled(true);
    button->hide();
    EXPECT_FALSE(button->Klicken());
    EXPECT_FALSE(button->KlickenNoFocusMove());
    // RequestFocus also refuses a hidden button, and the edit keeps the focus throughout.
    EXPECT_FALSE(button->RequestFocus());
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(edit->hasFocus());
}

TEST_F(KolmButtonFocusTest, requestFocusSaysWhetherTheButtonHasTheFocus)
{
    EXPECT_TRUE(button->RequestFocus());
    EXPECT_TRUE(button->hasFocus());
    // A second request on a button that already has the focus still reports true.
    EXPECT_TRUE(button->RequestFocus());
}

TEST_F(KolmButtonFocusTest, theCaptionsAcceleratorClicks)
{
    button->setCaption(QStringLiteral("&Login"));
    // Alt+L pressed in the edit reaches the button through the & accelerator in its caption, and
    // it clicks without moving the focus.
    QTest::keyClick(edit, Qt::Key_L, Qt::AltModifier);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(edit->hasFocus());
}

TEST_F(KolmButtonFocusTest, theAcceleratorsClickHandlerMayDeleteTheButton)
{
    button->setCaption(QStringLiteral("&Login"));
    // This handler is connected after the counting handler from SetUp, so clicks is incremented
    // before the button is deleted; findChild then shows that the button is gone.
    QObject::connect(button, &TKolmButton::OnClick, [this] { delete button; });
    QTest::keyClick(edit, Qt::Key_L, Qt::AltModifier);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(window.findChild<TKolmButton *>(), nullptr);
}

// A press whose focus the edit keeps, as a control does that refuses to be left, clicks nothing
// and asks for the focus once, whether it comes from the person or is sent by the program; once
// the edit lets go, a press focuses and clicks.
TEST_F(KolmButtonFocusTest, aPressWhoseFocusTheEditKeepsClicksNothing)
{
    bool refusing = true;
    int asked = 0;
    // Counts only focus moves from the edit to the button, and while refusing is set it hands the
    // focus straight back to the edit.
    QObject::connect(qApp, &QApplication::focusChanged, button, [&](QWidget *old, QWidget *now) {
        if (old != edit || now != button)
            return;
        ++asked;
        if (refusing)
            edit->setFocus();
    });
    const QPoint middle = button->rect().center();
    // The first press goes through QTest; the second builds the press and release events itself
    // and delivers them with sendEvent.
    const std::function<void()> presses[] = {
        [&] { QTest::mouseClick(button, Qt::LeftButton, {}, middle); },
        [&] {
            for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
                QMouseEvent event(type, middle, button->mapToGlobal(middle), Qt::LeftButton,
                                  type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                  Qt::NoModifier);
                QApplication::sendEvent(button, &event);
            }
        },
    };
    for (const auto &press : presses) {
        edit->setFocus();
        refusing = true;
        asked = 0;
        clicks = 0;
        press();
        EXPECT_EQ(clicks, 0);
        EXPECT_EQ(asked, 1);
        EXPECT_TRUE(edit->hasFocus());
        // A refused press must not leave the button held down.
        EXPECT_FALSE(button->isDown());
        refusing = false;
        // With refusing cleared the focus move sticks, so this press counts a second request and a
        // single click.
        press();
        EXPECT_EQ(clicks, 1);
        EXPECT_EQ(asked, 2);
        EXPECT_TRUE(button->hasFocus());
    }
}
