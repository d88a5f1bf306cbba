#pragma once

#include "platform/forms/Color.h"
#include "platform/theme/ThemeRecords.h"

#include <QString>

#include <optional>

// The one statement of the state colours of the styled edit family: the edit, the mask edit, the
// memo, the combo box and their data-aware forms. The text area shows one of three configurable
// colours by state; the frame is gray, red while the content is modified.

constexpr forms::TColor DefaultEnterActiveColor = 0x00FFFFE0;   // pale yellow, while focused
constexpr forms::TColor DefaultEnterInActiveColor = 0x00FFFFFF; // white, while not focused
constexpr forms::TColor DefaultEnterReadOnlyColor = 0x00DFE3E6; // light gray, read-only first

struct TEnterColors
{
    forms::TColor Active = DefaultEnterActiveColor;
    forms::TColor InActive = DefaultEnterInActiveColor;
    forms::TColor ReadOnly = DefaultEnterReadOnlyColor;
};

enum class TEditMember
{
    Edit,
    MaskEdit,
    Memo,
    ComboBox,
};

// The events that may set the colour.
enum class TColorEvent
{
    FocusEnter,
    FocusExit,         // the program is the active application
    FocusExitInactive, // the program is in the background
    ReadOnlySet,
    ActiveColorSet,
    InActiveColorSet,
    ReadOnlyColorSet,
    RequestFocus, // RequestFocus gave the control the focus
    Activate,     // the control's window became active
    Deactivate,
    LeftButtonDown,
    DropDown,
};

// Which colour an event gives the control.
enum class TColorRule
{
    None,
    ReadOnlyElseActive,
    ReadOnlyElseInActive,
    ReadOnlyElseByFocus, // read-only, else active when focused, else inactive
    Active,
    ActiveWhenFocused,         // only while focused; otherwise the colour stays
    InActive,                  // whatever the state
    ReadOnlyColorWhenReadOnly, // only while read-only; otherwise the colour stays
};

struct TColorCell
{
    TColorRule Rule = TColorRule::None;
    bool Repaint = false;       // the frame is repainted after it
    bool NewValueOnly = false;  // a colour setter acts only when the value changes
    bool LeftToOwnRule = false; // a subclass with a colour rule of its own does all of it itself
};

// The colour table: what an event does in a member of the family.
TColorCell ColorTable(TEditMember member, TColorEvent event);

// The colour a rule gives; none when the colour stays.
std::optional<forms::TColor> ColorByRule(TColorRule rule, const TEnterColors &colors, bool readOnly,
                                         bool focused);

// The frame colour: red while modified and the control shows it, else gray.
forms::TColor ModifiedFrameColor(bool modified, bool showModifiedColor);

// The records the family hands to the theme for an item state, before each member adds its own
// colours: the styled item-info record ("normal", "over", "down"), and an edit-info record with
// a drop-down button of the given width on the right, hot for "over" and pressed for "down".
void SetEditItemInfo(const QString &state, int rightButtonWidth, theme::TTBXItemInfo &IInfo,
                     theme::TTBXEditInfo &EInfo);
