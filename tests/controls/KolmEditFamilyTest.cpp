/*
 * Table-driven checks of the colour, background exit and modified frame that the four edit-family
 * members (edit, mask edit, memo and combo box) share or differ in. colorTable builds one
 * ColorCase per member for each row of steps. ColorTableTest applies a case's steps to a freshly
 * created control in a shown window, then compares control.color(). BackgroundExitTest checks that
 * leaving in the background recolours without emitting OnExit, and ModifiedFrameTest checks the
 * colour the theme's PaintBackgnd receives for combinations of Modified, ShowModifiedColor and
 * ReadOnly.
 */
#include "controls/KolmEditFamily.h"
#include "tests/controls/EditFamilyTesting.h"
#include "tests/support/RecordingTheme.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

using forms::TColor;

namespace {

constexpr TColor Active = DefaultEnterActiveColor;
constexpr TColor InActive = DefaultEnterInActiveColor;
constexpr TColor ReadOnly = DefaultEnterReadOnlyColor;
// Colour passed to the setters; a case expecting it shows that the setter took effect.
constexpr TColor NewColor = 0x00123456;
// The colour every control has until its first state change.
constexpr TColor Untouched = forms::clWindow;

constexpr TEditMember Edit = TEditMember::Edit;
constexpr TEditMember Mask = TEditMember::MaskEdit;
constexpr TEditMember Memo = TEditMember::Memo;
constexpr TEditMember Combo = TEditMember::ComboBox;
// Order of the four members; the expected array of each row follows it.
constexpr TEditMember Members[] = {Edit, Mask, Memo, Combo};

using Steps = std::function<void(EditFamilyWindow &, EditFamilyControl &)>;

// One parameter of ColorTableTest; its name becomes the test name, so it must be unique and made
// only of letters, digits and underscores, as GoogleTest requires.
struct ColorCase
{
    std::string name;
    TEditMember member;
    Steps steps;
    TColor expected;
};

// Lets GoogleTest print a failing case by its name instead of its raw bytes.
void PrintTo(const ColorCase &c, std::ostream *out)
{
    *out << c.name;
}

// The cases of one row; expected colours for edit, mask edit, memo and combo box.
void row(std::vector<ColorCase> &cases, const std::string &name, const Steps &steps,
         std::array<TColor, 4> expected)
{
    // Adds four cases, one per member in Members order, each sharing the steps and taking
    // expected[i]; each name is memberName, an underscore and the row name.
    for (int i = 0; i < 4; ++i)
        cases.push_back(
            {std::string(memberName(Members[i])) + "_" + name, Members[i], steps, expected[i]});
}

void focus(EditFamilyWindow &w, EditFamilyControl &c)
{
    w.focus(c.widget);
}

// Composes two steps that run in turn on the same window and control; nesting builds longer
// sequences. The lambda captures both steps by value, so it outlives the arguments.
Steps then(Steps first, Steps second)
{
    return [=](EditFamilyWindow &w, EditFamilyControl &c) {
        first(w, c);
        second(w, c);
    };
}

Steps readOnly(bool value)
{
    return [value](EditFamilyWindow &, EditFamilyControl &c) { c.setReadOnly(value); };
}

// The function is wrapped as a Steps so that then can compose it.
const Steps Focus = focus;
const Steps Leave = [](EditFamilyWindow &w, EditFamilyControl &) { w.leave(); };
const Steps LeaveInBackground = [](EditFamilyWindow &w, EditFamilyControl &) {
    w.leaveInBackground();
};
// Deactivate and Activate send the activation event only to the control, not to its window, so the
// control's own handling is tested without moving the focus.
const Steps Deactivate = [](EditFamilyWindow &, EditFamilyControl &c) {
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(c.widget, &deactivate);
};
const Steps Activate = [](EditFamilyWindow &, EditFamilyControl &c) {
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(c.widget, &activate);
};

Steps setActiveColor(TColor color)
{
    return [color](EditFamilyWindow &, EditFamilyControl &c) { c.setActiveColor(color); };
}
Steps setInActiveColor(TColor color)
{
    return [color](EditFamilyWindow &, EditFamilyControl &c) { c.setInActiveColor(color); };
}
Steps setReadOnlyColor(TColor color)
{
    return [color](EditFamilyWindow &, EditFamilyControl &c) { c.setReadOnlyColor(color); };
}

std::vector<ColorCase> colorTable()
{
    std::vector<ColorCase> cases;
    // Focus.
    row(cases, "focusEnters", Focus, {Active, Active, Active, Active});
    row(cases, "readOnlyFocusEnters", then(readOnly(true), Focus),
        {ReadOnly, ReadOnly, ReadOnly, ReadOnly});
    row(cases, "focusLeaves", then(Focus, Leave), {InActive, InActive, InActive, InActive});
    row(cases, "readOnlyFocusLeaves", then(readOnly(true), then(Focus, Leave)),
        {ReadOnly, ReadOnly, ReadOnly, ReadOnly});
    row(cases, "focusLeavesInBackground", then(Focus, LeaveInBackground),
        {InActive, InActive, InActive, InActive});
    row(cases, "readOnlyFocusLeavesInBackground",
        then(readOnly(true), then(Focus, LeaveInBackground)),
        {ReadOnly, ReadOnly, ReadOnly, ReadOnly});
    row(cases, "requestFocusReadOnly",
        then(readOnly(true), [](EditFamilyWindow &, EditFamilyControl &c) { c.requestFocus(); }),
        {ReadOnly, ReadOnly, ReadOnly, ReadOnly});
    // Read-only switched.
    row(cases, "readOnlySet", readOnly(true), {ReadOnly, ReadOnly, ReadOnly, ReadOnly});
    row(cases, "readOnlyClearedUnfocused", then(readOnly(true), readOnly(false)),
        {InActive, InActive, InActive, InActive});
    // The members differ here: edit and memo end inactive although focused, while mask edit and
    // combo box return to the active colour.
    row(cases, "readOnlyClearedFocused", then(Focus, then(readOnly(true), readOnly(false))),
        {InActive, Active, InActive, Active});
    // The colour properties.
    row(cases, "activeColorSetFocused", then(Focus, setActiveColor(NewColor)),
        {Active, Active, Active, NewColor});
    // Of the four members, only the combo box applies a new active colour while focused (previous
    // row). Unfocused, the edit keeps the inactive colour it took when shown, and the others keep
    // clWindow.
    row(cases, "activeColorSetUnfocused", setActiveColor(NewColor),
        {InActive, Untouched, Untouched, Untouched});
    // A new inactive colour applies at once in the memo and the combo box, even while they are
    // focused.
    row(cases, "inActiveColorSetFocused", then(Focus, setInActiveColor(NewColor)),
        {Active, Active, NewColor, NewColor});
    row(cases, "readOnlyColorSetReadOnly", then(readOnly(true), setReadOnlyColor(NewColor)),
        {NewColor, NewColor, NewColor, NewColor});
    // Setting the read-only colour while focused leaves edit, mask edit and combo box active but
    // drops the memo to its inactive colour, even when the value is unchanged.
    row(cases, "readOnlyColorSetFocused", then(Focus, setReadOnlyColor(NewColor)),
        {Active, Active, InActive, Active});
    row(cases, "readOnlyColorSetUnchangedFocused", then(Focus, setReadOnlyColor(ReadOnly)),
        {Active, Active, InActive, Active});
    // The control's window (de)activated.
    row(cases, "windowDeactivatedFocused", then(Focus, Deactivate),
        {InActive, Active, Active, Active});
    // Deactivating the window recolours only the edit, to inactive (previous row); activating it
    // again restores the active colour.
    row(cases, "windowActivatedFocused", then(Focus, then(Deactivate, Activate)),
        {Active, Active, Active, Active});
    // With no steps, the case shows the colour right after the window is shown: only the edit has
    // recoloured.
    row(cases, "windowShownUnfocused", [](EditFamilyWindow &, EditFamilyControl &) {},
        {InActive, Untouched, Untouched, Untouched});
    // One colour in every state.
    row(cases, "staticColor",
        then([](EditFamilyWindow &, EditFamilyControl &c) { c.pSetStaticColor(NewColor); },
             then(Focus, then(Leave, then(readOnly(true), then(Focus, Leave))))),
        {NewColor, NewColor, NewColor, NewColor});
    return cases;
}

class ColorTableTest : public ::testing::TestWithParam<ColorCase>
{
protected:
    EditFamilyWindow window;
};

} // namespace

TEST_P(ColorTableTest, theControlShowsTheColourOfItsState)
{
    const ColorCase &c = GetParam();
    // The control is created before the window is shown, so showing is part of every case's
    // history.
    EditFamilyControl control = createFamilyControl(c.member, &window.window);
    ASSERT_NO_FATAL_FAILURE(window.show());
    c.steps(window, control);
    // On failure the actual colour is printed in hex, for comparison with the TColor constants.
    EXPECT_EQ(control.color(), c.expected) << std::hex << "0x" << control.color();
}

// Names the tests after their cases, so each member and row pair must be unique.
INSTANTIATE_TEST_SUITE_P(EditFamily, ColorTableTest, ::testing::ValuesIn(colorTable()),
                         [](const ::testing::TestParamInfo<ColorCase> &info) {
                             return info.param.name;
                         });

class BackgroundExitTest : public ::testing::TestWithParam<TEditMember>
{};

TEST_P(BackgroundExitTest, aFocusExitInTheBackgroundOnlyRecolours)
{
    EditFamilyWindow window;
    EditFamilyControl control = createFamilyControl(GetParam(), &window.window);
    int exits = 0;
    const auto counted = [&] { ++exits; };
    // Whichever of the three casts succeeds connects OnExit; a control that matched none would
    // leave exits at 0 and fail the first check.
    if (auto *edit = qobject_cast<forms::Edit *>(control.widget))
        QObject::connect(edit, &forms::Edit::OnExit, counted);
    if (auto *memo = qobject_cast<forms::Memo *>(control.widget))
        QObject::connect(memo, &forms::Memo::OnExit, counted);
    if (auto *combo = qobject_cast<forms::ComboBox *>(control.widget))
        QObject::connect(combo, &forms::ComboBox::OnExit, counted);
    ASSERT_NO_FATAL_FAILURE(window.show());

    // An ordinary leave emits OnExit once; a later background leave emits nothing but still sets
    // the inactive colour.
    window.focus(control.widget);
    window.leave();
    EXPECT_EQ(exits, 1);
    window.focus(control.widget);
    window.leaveInBackground();
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(control.color(), InActive);
}

INSTANTIATE_TEST_SUITE_P(EditFamily, BackgroundExitTest, ::testing::ValuesIn(Members),
                         [](const ::testing::TestParamInfo<TEditMember> &info) {
                             return std::string(memberName(info.param));
                         });

namespace {

// One combination of flags applied to a control before repainting, with the colour PaintBackgnd
// must receive.
struct FrameCase
{
    bool modified;
    bool showModifiedColor;
    bool readOnly;
    TColor expected;
};

class ModifiedFrameTest : public ::testing::TestWithParam<std::tuple<TEditMember, FrameCase>>
{};

} // namespace

TEST_P(ModifiedFrameTest, theRingIsRedWhileModifiedAndShownWhateverTheReadOnlyState)
{
    const auto [member, c] = GetParam();
    EditFamilyWindow window;
    RecordingTheme::Installed theme;
    EditFamilyControl control = createFamilyControl(member, &window.window);
    ASSERT_NO_FATAL_FAILURE(window.show());
    // ReadOnly goes first since, at least for the memo, changing it also sets ShowModifiedColor;
    // the later call then decides that flag.
    control.setReadOnly(c.readOnly);
    control.setShowModifiedColor(c.showModifiedColor);
    control.setModified(c.modified);
    // Clearing the record before the repaint leaves only the calls of this paint, so at(0) is its
    // first background.
    theme->clear();
    control.widget->repaint();
    ASSERT_FALSE(theme->callsNamed("PaintBackgnd").isEmpty());
    EXPECT_EQ(theme->callsNamed("PaintBackgnd").at(0).color, c.expected);
}

// Red only when modified and the colour is shown, read-only or not; gray otherwise.
INSTANTIATE_TEST_SUITE_P(
    EditFamily, ModifiedFrameTest,
    ::testing::Combine(::testing::ValuesIn(Members),
                       ::testing::Values(FrameCase{false, true, false, forms::clGray},
                                         FrameCase{true, true, false, forms::clRed},
                                         FrameCase{true, true, true, forms::clRed},
                                         FrameCase{true, false, false, forms::clGray})),
    [](const ::testing::TestParamInfo<std::tuple<TEditMember, FrameCase>> &info) {
        const FrameCase &c = std::get<1>(info.param);
        return std::string(memberName(std::get<0>(info.param))) +
               (c.modified ? "_modified" : "_unmodified") +
               (c.showModifiedColor ? "Shown" : "Hidden") + (c.readOnly ? "ReadOnly" : "");
    });
