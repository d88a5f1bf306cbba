/*
 * Holds the family's colour behaviour as constant tables: one row per colour event, one cell per
 * member (edit, mask edit, memo, combo box), each cell giving a rule, whether to repaint and two
 * flags. ColorTable picks a cell; ColorByRule turns its rule into a colour, or none, from the
 * three enter colours, the read-only state and the focus. ModifiedFrameColor and SetEditItemInfo
 * supply the themed frame colour and the right button's info.
 */
#include "controls/KolmEditFamily.h"

#include "controls/KolmTheming.h"

using forms::TColor;
using R = TColorRule;

namespace {

// ColorTable indexes a row by the member without a check, so this must cover every TEditMember
// value.
constexpr int MemberCount = 4;

// Columns: edit, mask edit, memo, combo box.
using TColorRow = TColorCell[MemberCount];

// The cell's fields in order: rule, repaint, newValueOnly, leftToOwnRule; the last two default to
// false.
constexpr TColorCell Cell(R rule, bool repaint, bool newValueOnly = false,
                          bool leftToOwnRule = false)
{
    return TColorCell{rule, repaint, newValueOnly, leftToOwnRule};
}

// A default cell, for events a member does not react to.
constexpr TColorCell Nothing{};

// clang-format off
constexpr TColorRow FocusEnter{
    Cell(R::ReadOnlyElseActive, true),
    Cell(R::ReadOnlyElseActive, true, false, true),
    Cell(R::ReadOnlyElseActive, true),
    Cell(R::ReadOnlyElseActive, true)};
// The combo box column alone does not repaint on exit.
constexpr TColorRow FocusExit{
    Cell(R::ReadOnlyElseInActive, true),
    Cell(R::ReadOnlyElseInActive, true, false, true),
    Cell(R::ReadOnlyElseInActive, true),
    Cell(R::ReadOnlyElseInActive, false)};
constexpr TColorRow FocusExitInactive{
    Cell(R::ReadOnlyElseInActive, true),
    Cell(R::ReadOnlyElseInActive, true),
    Cell(R::ReadOnlyElseInActive, true),
    Cell(R::ReadOnlyElseInActive, true)};
constexpr TColorRow ReadOnlySet{
    Cell(R::ReadOnlyElseInActive, true),
    Cell(R::ReadOnlyElseByFocus, true, false, true),
    Cell(R::ReadOnlyElseInActive, true),
    Cell(R::ReadOnlyElseByFocus, false)};
constexpr TColorRow ActiveColorSet{
    Cell(R::None, true, true),
    Cell(R::None, true, true),
    Cell(R::None, false, true),
    Cell(R::ActiveWhenFocused, false, true)};
constexpr TColorRow InActiveColorSet{
    Cell(R::None, true, true),
    Cell(R::None, true, true),
    Cell(R::InActive, false, true),
    Cell(R::InActive, false, true)};
constexpr TColorRow ReadOnlyColorSet{
    Cell(R::ReadOnlyColorWhenReadOnly, true, true),
    Cell(R::ReadOnlyColorWhenReadOnly, true, true),
    Cell(R::ReadOnlyElseInActive, false, false),
    Cell(R::ReadOnlyColorWhenReadOnly, false, true)};
// The mask edit keeps its colour and only repaints; the combo box does nothing.
constexpr TColorRow RequestFocus{
    Cell(R::ReadOnlyElseActive, false),
    Cell(R::None, true),
    Cell(R::ReadOnlyElseActive, true),
    Nothing};
// Only the plain edit reacts to its window being activated or deactivated.
constexpr TColorRow Activate{
    Cell(R::ReadOnlyElseByFocus, true), Nothing, Nothing, Nothing};
constexpr TColorRow Deactivate{
    Cell(R::ReadOnlyElseInActive, true), Nothing, Nothing, Nothing};
constexpr TColorRow LeftButtonDown{
    Nothing, Nothing, Nothing, Cell(R::ReadOnlyElseByFocus, false)};
constexpr TColorRow DropDown{
    Nothing, Nothing, Nothing, Cell(R::Active, false)};
// clang-format on

const TColorRow &Row(TColorEvent event)
{
    switch (event) {
    case TColorEvent::FocusEnter:
        return FocusEnter;
    case TColorEvent::FocusExit:
        return FocusExit;
    case TColorEvent::FocusExitInactive:
        return FocusExitInactive;
    case TColorEvent::ReadOnlySet:
        return ReadOnlySet;
    case TColorEvent::ActiveColorSet:
        return ActiveColorSet;
    case TColorEvent::InActiveColorSet:
        return InActiveColorSet;
    case TColorEvent::ReadOnlyColorSet:
        return ReadOnlyColorSet;
    case TColorEvent::RequestFocus:
        return RequestFocus;
    case TColorEvent::Activate:
        return Activate;
    case TColorEvent::Deactivate:
        return Deactivate;
    case TColorEvent::LeftButtonDown:
        return LeftButtonDown;
    case TColorEvent::DropDown:
        return DropDown;
    }
    // Reached only with a value outside the enumerators; it falls back to the DropDown row.
    return DropDown;
}

int EditButtonState(const QString &state)
{
    if (state == QLatin1String("over"))
        return theme::EditButtonHot;
    if (state == QLatin1String("down"))
        return theme::EditButtonPressed;
    // Any other state gives 0.
    return 0;
}

} // namespace

TColorCell ColorTable(TEditMember member, TColorEvent event)
{
    return Row(event)[static_cast<int>(member)];
}

std::optional<TColor> ColorByRule(TColorRule rule, const TEnterColors &colors, bool readOnly,
                                  bool focused)
{
    switch (rule) {
    case R::None:
        return std::nullopt;
    case R::ReadOnlyElseActive:
        return readOnly ? colors.ReadOnly : colors.Active;
    case R::ReadOnlyElseInActive:
        return readOnly ? colors.ReadOnly : colors.InActive;
    case R::ReadOnlyElseByFocus:
        // Not read-only and focused gives Active, not focused gives InActive.
        return readOnly ? colors.ReadOnly : focused ? colors.Active : colors.InActive;
    case R::Active:
        return colors.Active;
    case R::ActiveWhenFocused:
        // No colour unless focused.
        return focused ? std::optional(colors.Active) : std::nullopt;
    case R::InActive:
        return colors.InActive;
    case R::ReadOnlyColorWhenReadOnly:
        // No colour unless read-only.
        return readOnly ? std::optional(colors.ReadOnly) : std::nullopt;
    }
    return std::nullopt;
}

TColor ModifiedFrameColor(bool modified, bool showModifiedColor)
{
    return modified && showModifiedColor ? forms::clRed : forms::clGray;
}

void SetEditItemInfo(const QString &state, int rightButtonWidth, theme::TTBXItemInfo &IInfo,
                     theme::TTBXEditInfo &EInfo)
{
    IInfo = StyledItemInfo(state);
    // Reset first, so nothing set by an earlier call remains.
    EInfo = theme::TTBXEditInfo{};
    EInfo.RightBtnWidth = rightButtonWidth;
    EInfo.RightBtnInfo.ButtonType = theme::EditDropDownButton;
    EInfo.RightBtnInfo.ButtonState = EditButtonState(state);
}
