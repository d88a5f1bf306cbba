/*
 * Checks how the edit and the mask edit paint their themed frame and handle Ctrl+Enter, with
 * RecordingTheme capturing each call the controls make to the theme. KolmEditFrameTest shows a
 * TKolmEdit in a window and clears the record after showing; its repaint helper clears again
 * before painting, so each check sees only the calls of one paint. The frame tests cover the
 * ring's geometry and colours, the modified red, the pointer's hover state, own colour rules and
 * OnChange under ReadOnly. CtrlEnterTest covers the linked TKolmButton that Ctrl+Enter clicks, for
 * both members.
 */
#include "controls/KolmButton.h"
#include "tests/controls/EditFamilyTesting.h"
#include "tests/controls/WidgetRendering.h"
#include "tests/support/RecordingTheme.h"

#include <QShortcut>

#include <gtest/gtest.h>

using forms::TColor;
using theme::TTBXEditInfo;
using theme::TTBXItemInfo;

namespace {

// The records the edit family hands to the theme in the "normal" state.
TTBXItemInfo normalItem(TColor back, TColor frame)
{
    TTBXItemInfo info;
    info.ViewType = theme::ToolbarViewType;
    info.ItemOptions = theme::StyledItemOptions;
    info.Enabled = true;
    info.BackColor = back;
    info.FrameColor = frame;
    return info;
}

// The record for the edit's button area; buttonWidth is the width the theme returned for its
// EditButtonWidthMetric query.
TTBXEditInfo normalEdit(int buttonWidth, TColor frame)
{
    TTBXEditInfo info;
    info.RightBtnWidth = buttonWidth;
    info.RightBtnInfo.ButtonType = theme::EditDropDownButton;
    info.FrameColor = frame;
    return info;
}

// The area between R and R shrunk by the given widths: a 121×22 rect with 2 all round keeps its
// outer two pixels and excludes the inner 117×18.
QRegion ring(const QRect &R, const QMargins &widths)
{
    return QRegion(R) - QRegion(R.marginsRemoved(widths));
}

// A mask edit that colours itself, as the data-aware edit does.
class OwnColorMaskEdit : public TKolmMaskEdit
{
public:
    using TKolmMaskEdit::TKolmMaskEdit;

protected:
    // Claiming its own colour rule makes the family's colour changes leave Color alone on an
    // ordinary exit.
    bool HasOwnColorRule() const override { return true; }
};

class KolmEditFrameTest : public ::testing::Test
{
protected:
    // The edit exists before showing; clearing after showing drops the calls of the first paint.
    void SetUp() override
    {
        edit = new TKolmEdit(&window.window);
        edit->setGeometry(10, 10, 121, 22);
        ASSERT_NO_FATAL_FAILURE(window.show());
        theme->clear();
    }

    void repaint(QWidget *control)
    {
        theme->clear();
        control->repaint();
    }

    EditFamilyWindow window;
    RecordingTheme::Installed theme;
    TKolmEdit *edit = nullptr;
};

} // namespace

TEST_F(KolmEditFrameTest, theThemePaintsATwoPixelRingWithTheFrameColourBehindIt)
{
    // One paint makes four theme calls in this order: the metric query for the button width, then
    // background, frame and button, each given the whole rectangle but clipped to the 2-pixel
    // ring.
    repaint(edit);
    EXPECT_EQ(theme->names(),
              (QStringList{"GetIntegerMetrics", "PaintBackgnd", "PaintEditFrame", "PaintButton"}));
    const QRect R(0, 0, 121, 22);
    for (const ThemeCall &call : theme->calls().mid(1)) {
        EXPECT_EQ(call.rect, R) << call.name.toStdString();
        EXPECT_EQ(call.clip, ring(R, {2, 2, 2, 2})) << call.name.toStdString();
    }
    // The background fills the ring with the frame colour, which is gray while unmodified.
    const ThemeCall background = theme->callsNamed("PaintBackgnd").at(0);
    EXPECT_EQ(background.dockRect, R);
    EXPECT_EQ(background.clipRect, R);
    EXPECT_EQ(background.color, forms::clGray);
    EXPECT_FALSE(background.transparent);
    EXPECT_EQ(background.viewType, theme::ToolbarViewType);
    const ThemeCall frame = theme->callsNamed("PaintEditFrame").at(0);
    // Shown and unfocused after the window's activation: the inactive colour.
    EXPECT_EQ(*frame.itemInfo, normalItem(DefaultEnterInActiveColor, forms::clGray));
    EXPECT_EQ(*frame.editInfo, normalEdit(theme->integerMetric, forms::clGray));
    EXPECT_EQ(theme->calls().at(0).index, theme::EditButtonWidthMetric);
}

TEST_F(KolmEditFrameTest, aModifiedReadOnlyEditHasARedRingButGrayFrameColours)
{
    auto *masked = new TKolmMaskEdit(&window.window);
    masked->setGeometry(10, 40, 121, 22);
    masked->show();
    edit->setModified(true);
    edit->setReadOnly(true);
    masked->setModified(true);
    masked->setReadOnly(true);
    // A modified read-only edit still paints a red ring, while its records keep gray frame colours
    // and the read-only back colour.
    repaint(edit);
    EXPECT_EQ(theme->callsNamed("PaintBackgnd").at(0).color, forms::clRed);
    const ThemeCall editFrame = theme->callsNamed("PaintEditFrame").at(0);
    EXPECT_EQ(editFrame.itemInfo->FrameColor, forms::clGray);
    EXPECT_EQ(editFrame.editInfo->FrameColor, forms::clGray);
    EXPECT_EQ(editFrame.itemInfo->BackColor, DefaultEnterReadOnlyColor);

    // The mask edit's edit-info record turns red, read-only or not; its item record has none.
    repaint(masked);
    EXPECT_EQ(theme->callsNamed("PaintBackgnd").at(0).color, forms::clRed);
    const ThemeCall maskFrame = theme->callsNamed("PaintEditFrame").at(0);
    EXPECT_EQ(maskFrame.editInfo->FrameColor, forms::clRed);
    EXPECT_EQ(maskFrame.itemInfo->FrameColor, TColor(0));

    // With ShowModifiedColor off the ring is gray again, although Modified stays true.
    edit->setShowModifiedColor(false);
    repaint(edit);
    EXPECT_EQ(theme->callsNamed("PaintBackgnd").at(0).color, forms::clGray);
}

TEST_F(KolmEditFrameTest, typingTurnsTheFrameRed)
{
    window.focus(edit);
    // Typing sets Modified, so the next paint is red; setModified(false) later repaints on its
    // own, without a repaint call.
    QTest::keyClick(edit, Qt::Key_A);
    repaint(edit);
    EXPECT_EQ(theme->callsNamed("PaintBackgnd").at(0).color, forms::clRed);
    theme->clear();
    edit->setModified(false);
    ASSERT_FALSE(theme->callsNamed("PaintBackgnd").isEmpty()) << "setting Modified repaints";
    EXPECT_EQ(theme->callsNamed("PaintBackgnd").at(0).color, forms::clGray);
}

TEST_F(KolmEditFrameTest, withoutTheThemeNoRingIsPaintedButTheColoursStillApply)
{
    // Without the theme no ring is painted through it, yet focus still sets the active colour.
    edit->setThemed(false);
    repaint(edit);
    EXPECT_TRUE(theme->callsNamed("PaintBackgnd").isEmpty());
    window.focus(edit);
    EXPECT_EQ(edit->Color(), DefaultEnterActiveColor);
}

TEST_F(KolmEditFrameTest, thePointerOverTheEditShowsInTheRecordsBackColour)
{
    // The pointer entering repaints at once and gives the frame record the active back colour;
    // leaving restores the inactive one.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    theme->clear();
    QApplication::sendEvent(edit, &enter);
    ASSERT_FALSE(theme->calls().isEmpty()) << "entering repaints the frame";
    EXPECT_EQ(theme->callsNamed("PaintEditFrame").at(0).itemInfo->BackColor,
              DefaultEnterActiveColor);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(edit, &leave);
    EXPECT_EQ(theme->callsNamed("PaintEditFrame").last().itemInfo->BackColor,
              DefaultEnterInActiveColor);
}

TEST_F(KolmEditFrameTest, theMaskEditTracksThePointerWithoutRepaintingUnlessHotTracking)
{
    auto *masked = new TKolmMaskEdit(&window.window);
    masked->setGeometry(10, 40, 121, 22);
    masked->show();
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    theme->clear();
    // The mask edit notes the pointer without repainting, yet its next paint shows the active back
    // colour.
    QApplication::sendEvent(masked, &enter);
    EXPECT_TRUE(theme->calls().isEmpty());
    repaint(masked);
    EXPECT_EQ(theme->callsNamed("PaintEditFrame").at(0).itemInfo->BackColor,
              DefaultEnterActiveColor);

    // With hot tracking on, the pointer leaving repaints.
    masked->setHotTracking(true);
    QEvent leave(QEvent::Leave);
    theme->clear();
    QApplication::sendEvent(masked, &leave);
    EXPECT_FALSE(theme->calls().isEmpty());
}

TEST_F(KolmEditFrameTest, aMaskEditWithItsOwnColourRuleLeavesTheColourAndBackColourToIt)
{
    auto *masked = new OwnColorMaskEdit(&window.window);
    masked->setGeometry(10, 40, 121, 22);
    masked->show();
    // The own colour survives focus, read-only and an ordinary leave, and the frame record's back
    // colour stays 0, left to the control.
    masked->setColor(0x00010203);
    window.focus(masked);
    masked->setReadOnly(true);
    window.leave();
    EXPECT_EQ(masked->Color(), TColor(0x00010203));
    repaint(masked);
    EXPECT_EQ(theme->callsNamed("PaintEditFrame").at(0).itemInfo->BackColor, TColor(0));

    // In the background the exit recolours all the same.
    window.focus(masked);
    window.leaveInBackground();
    EXPECT_EQ(masked->Color(), DefaultEnterReadOnlyColor);
}

TEST_F(KolmEditFrameTest, aReadOnlyEditReportsNoChangeOfItsText)
{
    int changes = 0;
    // OnChange fires for text set by the program while the edit is writable, but not once ReadOnly
    // is set.
    QObject::connect(edit, &TKolmEdit::OnChange, [&] { ++changes; });
    edit->setText(QStringLiteral("Pizza"));
    EXPECT_EQ(changes, 1) << "a change by the program is reported too";
    edit->setReadOnly(true);
    edit->setText(QStringLiteral("Pasta"));
    EXPECT_EQ(changes, 1);
}

TEST(KolmEditTest, theRingsInnerPixelTakesTheControlColour)
{
    TKolmEdit edit;
    edit.resize(121, 22);
    edit.setColor(0x00336699);
    // At mid-height (y 11 of 22), columns 0 and 120 belong to the gray outer ring, while column 1,
    // the ring's inner pixel, already shows the control's colour.
    const QImage image = renderWidget(edit);
    EXPECT_EQ(forms::fromQColor(image.pixelColor(0, 11)), forms::clGray);
    EXPECT_EQ(forms::fromQColor(image.pixelColor(1, 11)), TColor(0x00336699));
    EXPECT_EQ(forms::fromQColor(image.pixelColor(120, 11)), forms::clGray);
}

namespace {

// An edit or mask edit with a linked button, focused in an active window.
class CtrlEnterTest : public ::testing::TestWithParam<TEditMember>
{
protected:
    void SetUp() override
    {
        // The parameter chooses the member; setUpWith wires it before the button is created to the
        // right of it.
        if (GetParam() == TEditMember::Edit)
            setUpWith(new TKolmEdit(&window.window));
        else
            setUpWith(new TKolmMaskEdit(&window.window));
        button = new TKolmButton(&window.window);
        button->move(150, 10);
        QObject::connect(button, &TKolmButton::OnClick, [this] { ++clicks; });
        ASSERT_NO_FATAL_FAILURE(window.show());
        window.focus(control);
    }

    // Stores the control as a QLineEdit and hides its concrete type behind link and linked, so the
    // same tests run on both members.
    template <class Edit> void setUpWith(Edit *edit)
    {
        control = edit;
        link = [edit](TKolmButton *b) { edit->setKolmButton(b); };
        linked = [edit] { return edit->KolmButton(); };
        // The modifier keys come down first; only Enter counts.
        QObject::connect(edit, &forms::Edit::OnKeyDown, [this](int &key, Qt::KeyboardModifiers) {
            keyDowns += key == Qt::Key_Return;
        });
        QObject::connect(edit, &forms::Edit::OnKeyPress, [this](QChar &) { ++keyPresses; });
    }

    EditFamilyWindow window;
    QLineEdit *control = nullptr;
    TKolmButton *button = nullptr;
    std::function<void(TKolmButton *)> link;
    std::function<TKolmButton *()> linked;
    int clicks = 0;
    int keyDowns = 0;
    int keyPresses = 0;
};

} // namespace

TEST_P(CtrlEnterTest, clicksTheLinkedButtonAndKeepsTheFocusAndTheKey)
{
    link(button);
    // Return and keypad Enter with Ctrl each click the button; the key is consumed before
    // OnKeyDown and OnKeyPress and inserts nothing.
    QTest::keyClick(control, Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClick(control, Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_EQ(clicks, 2);
    EXPECT_TRUE(control->hasFocus());
    EXPECT_EQ(keyDowns, 0);
    EXPECT_EQ(keyPresses, 0);
    EXPECT_TRUE(control->text().isEmpty());
}

TEST_P(CtrlEnterTest, withoutAButtonTheKeyDoesNothing)
{
    // Without a linked button, Ctrl+Enter is still swallowed: no key events and no text.
    QTest::keyClick(control, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(keyDowns, 0);
    EXPECT_EQ(keyPresses, 0);
    EXPECT_TRUE(control->text().isEmpty());
}

TEST_P(CtrlEnterTest, ctrlShiftEnterIsAnOrdinaryKey)
{
    link(button);
    // Adding Shift makes it an ordinary key that reaches OnKeyDown.
    QTest::keyClick(control, Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(keyDowns, 1);
}

TEST_P(CtrlEnterTest, theLinkedButtonComesBeforeTheWindowsShortcut)
{
    int shortcuts = 0;
    // A window shortcut on Ctrl+Return competes with the linked button.
    auto *shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return), &window.window);
    QObject::connect(shortcut, &QShortcut::activated, [&] { ++shortcuts; });
    link(button);
    QTest::keyClick(control, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(shortcuts, 0);

    // Unlinking hands the key back, so the shortcut fires.
    link(nullptr);
    QTest::keyClick(control, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(shortcuts, 1) << "without a button the window's shortcut has the key";
}

TEST_P(CtrlEnterTest, aDestroyedButtonLeavesTheEditWithoutOne)
{
    link(button);
    // Deleting the button clears the edit's link, and Ctrl+Enter then produces no key press, as
    // with no button at all.
    delete button;
    EXPECT_EQ(linked(), nullptr);
    QTest::keyClick(control, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(keyPresses, 0);
}

// Runs over the two members that have setKolmButton.
INSTANTIATE_TEST_SUITE_P(EditFamily, CtrlEnterTest,
                         ::testing::Values(TEditMember::Edit, TEditMember::MaskEdit),
                         [](const ::testing::TestParamInfo<TEditMember> &info) {
                             return std::string(memberName(info.param));
                         });
