/*
 * Styled single-line edit: maps its alignment and password option onto the QLineEdit settings and
 * repaints, and fills the theme's item info for drawing from the family's shared edit layout, its
 * state background and the modified frame colour.
 */
#include "controls/KolmEdit.h"

#include "platform/theme/ThemeChangeHub.h"

namespace {

Qt::Alignment QtAlignment(forms::TAlignment alignment)
{
    switch (alignment) {
    case forms::taRightJustify:
        return Qt::AlignRight | Qt::AlignVCenter;
    case forms::taCenter:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

} // namespace

TKolmEdit::TKolmEdit(QWidget *AOwner) : TKolmCustomEdit(AOwner, TEditMember::Edit)
{
    resize(width(), 22);
}

void TKolmEdit::setModified(bool value)
{
    TKolmCustomEdit::setModified(value);
    RPaint();
}

void TKolmEdit::setAlignment(forms::TAlignment value)
{
    // An unchanged value returns early and skips the repaint.
    if (value == FAlignment)
        return;
    FAlignment = value;
    QLineEdit::setAlignment(QtAlignment(value));
    RPaint();
}

void TKolmEdit::setDefaultPasswordSymbol(bool value)
{
    if (value == FDefaultPasswordSymbol)
        return;
    FDefaultPasswordSymbol = value;
    setEchoMode(value ? QLineEdit::Password : QLineEdit::Normal);
    RPaint();
}

void TKolmEdit::SetItemInfo(const QString &state, theme::TTBXItemInfo &IInfo,
                            theme::TTBXEditInfo &EInfo)
{
    const int buttonWidth = theme::CurrentTheme().GetIntegerMetrics(theme::EditButtonWidthMetric);
    SetEditItemInfo(state, buttonWidth, IInfo, EInfo);
    IInfo.BackColor = StateBackColor();
    // Red only when modified, not read-only and the modified colour is shown; otherwise gray, and
    // the item frame copies it.
    EInfo.FrameColor = ModifiedFrameColor(Modified() && !ReadOnly(), ShowModifiedColor());
    IInfo.FrameColor = EInfo.FrameColor;
}
