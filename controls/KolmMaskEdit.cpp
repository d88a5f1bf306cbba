/*
 * Sets up the masked edit 22 pixels high and fills in its themed item info: the theme's edit
 * button width, the state's background unless a subclass colours itself, and the frame colour for
 * modified text.
 */
#include "controls/KolmMaskEdit.h"

#include "platform/theme/ThemeChangeHub.h"

TKolmMaskEdit::TKolmMaskEdit(QWidget *AOwner) : TKolmCustomEdit(AOwner, TEditMember::MaskEdit)
{
    resize(width(), 22);
}

void TKolmMaskEdit::setModified(bool value)
{
    TKolmCustomEdit::setModified(value);
    // Repaints so the frame picks up the new modified colour.
    RPaint();
}

void TKolmMaskEdit::setHotTracking(bool value)
{
    // An unchanged value skips the repaint.
    if (value == FHotTrack)
        return;
    FHotTrack = value;
    RPaint();
}

void TKolmMaskEdit::SetItemInfo(const QString &state, theme::TTBXItemInfo &IInfo,
                                theme::TTBXEditInfo &EInfo)
{
    const int buttonWidth = theme::CurrentTheme().GetIntegerMetrics(theme::EditButtonWidthMetric);
    SetEditItemInfo(state, buttonWidth, IInfo, EInfo);
    IInfo.BackColor = HasOwnColorRule() ? 0 : StateBackColor();
    EInfo.FrameColor = ModifiedFrameColor(Modified(), ShowModifiedColor());
}
