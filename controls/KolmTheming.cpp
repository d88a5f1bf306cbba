/*
 * Builds item-info records from state names and paints the dock-then-background pair of layers,
 * for the styled panel and memo.
 */
#include "controls/KolmTheming.h"

theme::TTBXItemInfo StyledItemInfo(const QString &state)
{
    theme::TTBXItemInfo info;
    info.ViewType = theme::ToolbarViewType;
    info.ItemOptions = theme::StyledItemOptions;
    info.Enabled = true;
    // Names are compared exactly and case-sensitively, so "Over" falls through to the normal
    // record.
    if (state == QLatin1String("over")) {
        info.HoverKind = theme::hkMouseHover;
    } else if (state == QLatin1String("down")) {
        info.Pushed = true;
        info.HoverKind = theme::hkMouseHover;
    } else if (state == QLatin1String("checked")) {
        info.Selected = true;
    } else if (state == QLatin1String("checkedhot")) {
        info.Selected = true;
        info.HoverKind = theme::hkMouseHover;
    }
    return info;
}

void PaintDockThenBackground(theme::Theme &theme, QPainter &canvas, const QRect &R,
                             forms::TColor color)
{
    theme.PaintDock(canvas, R, R, theme::DockTop);
    // Without visual styles the dock is painted twice, and the colour argument goes unused.
    if (theme.GetBooleanMetrics(theme::VisualStylesMetric))
        theme.PaintBackgnd(canvas, R, R, R, color, false, theme::ToolbarViewType);
    else
        theme.PaintDock(canvas, R, R, theme::DockTop);
}
