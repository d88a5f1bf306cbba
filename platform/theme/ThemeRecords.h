#pragma once

#include "platform/forms/Color.h"

#include <cstdint>

// The records the styled controls hand to the theme, field for field in declared order, with
// the two colours the controls add to the theme pack's own fields.
namespace theme {

using forms::TColor;

enum TTBXHoverKind : std::uint8_t
{
    hkNone,
    hkKeyboardHover,
    hkMouseHover,
};

enum TTBXComboPart : std::uint8_t
{
    cpNone,
    cpCombo,
    cpSplitLeft,
    cpSplitRight,
};

struct TTBXItemInfo
{
    std::int32_t ViewType = 0;
    std::int32_t ItemOptions = 0;
    bool Enabled = false;
    bool Pushed = false;
    TTBXHoverKind HoverKind = hkNone;
    bool Selected = false;
    bool ImageShown = false;
    std::int32_t ImageWidth = 0;
    std::int32_t ImageHeight = 0;
    bool IsVertical = false;
    TTBXComboPart ComboPart = cpNone;
    bool IsPopupParent = false;
    std::int32_t PopupMargin = 0;
    std::int32_t AppFlags = 0;
    std::int32_t AppData = 0;
    TColor BackColor = 0;
    TColor FrameColor = 0;

    bool operator==(const TTBXItemInfo &) const = default;
};

struct TTBXEditBtnInfo
{
    std::int32_t ButtonType = 0;
    std::int32_t ButtonState = 0;
    TColor BackColor = 0;

    bool operator==(const TTBXEditBtnInfo &) const = default;
};

struct TTBXEditInfo
{
    std::int32_t LeftBtnWidth = 0;
    std::int32_t RightBtnWidth = 0;
    TTBXEditBtnInfo LeftBtnInfo;
    TTBXEditBtnInfo RightBtnInfo;
    TColor FrameColor = 0;

    bool operator==(const TTBXEditInfo &) const = default;
};

// The view type and item options every styled control paints with.
constexpr std::int32_t ToolbarViewType = 0x1001;
constexpr std::int32_t StyledItemOptions = 0x21;

// Edit-button kind and states of TTBXEditBtnInfo.
constexpr std::int32_t EditDropDownButton = 1;
constexpr std::int32_t EditButtonHot = 2;
constexpr std::int32_t EditButtonPressed = 4;

// GetIntegerMetrics: the width of an edit's button area.
constexpr int EditButtonWidthMetric = 65;
// GetBooleanMetrics: the theme draws with the desktop's visual styles.
constexpr int VisualStylesMetric = 5;

// PaintDock's position argument as the controls pass it.
constexpr int DockTop = 1;

// PaintFrameControl: the check-box kind and its state flags.
constexpr int CheckBoxFrame = 1;
constexpr int CheckBoxChecked = 0x1;
constexpr int CheckBoxMixed = 0x2;
constexpr int CheckBoxDisabled = 0x4;
constexpr int CheckBoxModified = 0x40;

} // namespace theme
