#pragma once

#include "platform/theme/Theme.h"

#include <QString>

// What every styled control shares when it paints through the theme.

// An item-info record for a named item state: all fields zero except ViewType
// (ToolbarViewType), ItemOptions (StyledItemOptions) and Enabled (true), then by the state:
//
//   "normal"      not pushed, not selected, no hover
//   "over"        hover
//   "down"        pushed, hover
//   "checked"     selected
//   "checkedhot"  selected, hover
//
// Any other name gives the "normal" record. Callers set Enabled to the control's own state.
theme::TTBXItemInfo StyledItemInfo(const QString &state);

// The dock over R, then with the desktop's visual styles the theme's background in the colour
// over it, without them the dock once more.
void PaintDockThenBackground(theme::Theme &theme, QPainter &canvas, const QRect &R,
                             forms::TColor color);
