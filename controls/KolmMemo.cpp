/*
 * Gives the memo scrolling to its four edges through its scroll bars, and its themed item info and
 * frame. The frame is painted in layers, each drawn over the one before, and the button face of
 * the item info comes last, on top.
 */
#include "controls/KolmMemo.h"

#include "controls/KolmTheming.h"
#include "platform/theme/ThemeChangeHub.h"

#include <QScrollBar>

TKolmMemo::TKolmMemo(QWidget *AOwner) : TKolmCustomEdit(AOwner, TEditMember::Memo) {}

void TKolmMemo::ScrollBottom()
{
    // triggerAction moves the bar as a user's action would, so the text view follows the new
    // value.
    verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
}

void TKolmMemo::ScrollTop()
{
    verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
}

void TKolmMemo::ScrollLeft()
{
    horizontalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
}

void TKolmMemo::ScrollRight()
{
    horizontalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
}

void TKolmMemo::SetItemInfo(const QString &state, theme::TTBXItemInfo &IInfo,
                            theme::TTBXEditInfo &EInfo)
{
    const int buttonWidth = theme::CurrentTheme().GetIntegerMetrics(theme::EditButtonWidthMetric);
    // Unlike the masked edit, the background and frame colours stay as SetEditItemInfo leaves
    // them.
    SetEditItemInfo(state, buttonWidth, IInfo, EInfo);
}

void TKolmMemo::PaintThemeFrame(QPainter &canvas, const QRect &R, const theme::TTBXItemInfo &IInfo,
                                const theme::TTBXEditInfo &, forms::TColor frameColor)
{
    // From the bottom up: the frame, the theme's background in the frame colour, the dock with its
    // background, then the button.
    theme::Theme &theme = theme::CurrentTheme();
    theme.PaintFrame(canvas, R, IInfo);
    theme.PaintBackgnd(canvas, R, R, R, frameColor, false, theme::ToolbarViewType);
    PaintDockThenBackground(theme, canvas, R, frameColor);
    theme.PaintButton(canvas, R, IInfo);
}
