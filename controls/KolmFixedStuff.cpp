/*
 * Provides the styled label and check box, plus small drawing helpers. The check box paints itself
 * entirely. It draws the theme background over the whole area, then a focus rectangle inside its
 * margins, then the caption centred vertically inside the further text margins, and finally the
 * theme glyph. The glyph's state combines the enabled state, the modified flag and the check
 * state. A click marks the box modified and takes the focus before the base click runs.
 */
#include "controls/KolmFixedStuff.h"

#include "platform/forms/ExceptionRouting.h"
#include "platform/forms/Focus.h"
#include "platform/forms/Font.h"
#include "platform/forms/Rect.h"
#include "platform/forms/TextDrawing.h"
#include "platform/theme/ThemeChangeHub.h"

#include <QPainter>

using namespace forms;
using theme::CurrentTheme;

namespace {

QFont verdana10()
{
    return ControlFont(QStringLiteral("Verdana"), 10);
}

} // namespace

void ApplyMargins(QRect &R, const QMargins &Margins)
{
    // The rectangle shrinks by each margin on its own side.
    R = R.marginsRemoved(Margins);
}

void DrawFocusRect2(QPainter &Canvas, const QRect &R)
{
    // Pen, background mode and brush are saved and restored so the caller's painter settings are
    // kept.
    Canvas.save();
    Canvas.setPen(QPen(Qt::black, 1, Qt::DotLine));
    Canvas.setBackgroundMode(Qt::OpaqueMode);
    Canvas.setBackground(Qt::white);
    Canvas.setBrush(Qt::NoBrush);
    // A one-pixel pen outlines a QRect one pixel wider and taller than the rectangle, so shrinking
    // it by one keeps the outline inside R.
    Canvas.drawRect(R.adjusted(0, 0, -1, -1));
    Canvas.restore();
}

TAlignment GetRealAlignment(const theme::CheckBox &Control)
{
    const TAlignment alignment = Control.Alignment();
    // Left-to-right layouts and centred text keep their alignment. In a right-to-left layout
    // taLeftJustify becomes taRightJustify, and the reverse.
    if (Control.layoutDirection() != Qt::RightToLeft || alignment == taCenter)
        return alignment;
    return alignment == taLeftJustify ? taRightJustify : taLeftJustify;
}

TKolmLabel::TKolmLabel(QWidget *AOwner) : QLabel(AOwner)
{
    setFont(verdana10());
    setFontColor(*this, clWindowText);
}

TKolmCheckBox::TKolmCheckBox(QWidget *AOwner) : theme::CheckBox(AOwner)
{
    setBackgroundColor(*this, clBtnFace);
    setFont(verdana10());
    setFontColor(*this, clBlack);
}

void TKolmCheckBox::setModified(bool value)
{
    // The box repaints at once, even when the value does not change.
    FModified = value;
    RPaint();
}

void TKolmCheckBox::setShowModifiedColor(bool value)
{
    FModifiedColor = value;
    update();
}

void TKolmCheckBox::Click()
{
    // The flag is set before the base click, so handlers of the click already see the box as
    // modified.
    setModified(true);
    // A box that cannot take the focus is clicked all the same.
    if (CanFocus(*this))
        setFocus(Qt::OtherFocusReason);
    theme::CheckBox::Click();
}

bool TKolmCheckBox::RequestFocus()
{
    const bool focused = hasFocus();
    // setFocus is queued, so the focus arrives after the event loop runs. The result is the focus
    // state from before the request, false whenever focus is asked for.
    if (!focused && CanFocus(*this))
        QMetaObject::invokeMethod(
            this, [this] { setFocus(Qt::OtherFocusReason); }, Qt::QueuedConnection);
    return focused;
}

void TKolmCheckBox::RPaint()
{
    repaint();
}

void TKolmCheckBox::paintEvent(QPaintEvent *)
{
    guarded(this, [this] {
        QPainter canvas(this);
        paintBox(canvas);
    });
}

void TKolmCheckBox::paintBox(QPainter &canvas)
{
    theme::Theme &theme = CurrentTheme();
    QRect R = rect();
    // The background covers the whole widget before any margins are taken off.
    theme.PaintBackgnd(canvas, R, R, R, theme.GetViewColor(theme::ToolbarViewType), false,
                       theme::ToolbarViewType);
    ApplyMargins(R, Margins());
    if (hasFocus())
        DrawFocusRect2(canvas, GetFocusRect(R));

    const unsigned format = textFormat();
    canvas.setBrush(Qt::NoBrush);
    ApplyMargins(R, GetTextMargins());
    QRect measured = R;
    // A measuring pass with DT_CALCRECT gives the caption's height without drawing it.
    const int h = DoDrawText(canvas, measured, format | DT_CALCRECT);
    // This is the top of the caption centred in R. For example, with R.top 2, R.height 20 and h
    // 14, (2+2+20-14)/2 gives 5.
    const int top = (R.top() + R.top() + R.height() - h) / 2;
    QRect text(R.left(), top, R.width(), h);
    DoDrawText(canvas, text, format);

    const int s = GetGlyphSize();
    const QRect box = rect().marginsRemoved(Margins());
    // The glyph uses the outer margins only. It sits at the left for taLeftJustify and at the
    // right edge otherwise.
    const int left = Alignment() == taLeftJustify ? box.left() : box.left() + box.width() - s;
    // The +1 rounds the centring down. For example, with box.top 0, a height of 17 and s 13,
    // (0+0+17+1-13)/2 gives 2.
    const int glyphTop = (box.top() + box.top() + box.height() + 1 - s) / 2;
    theme.PaintFrameControl(canvas, QRect(left, glyphTop, s, s), theme::CheckBoxFrame,
                            glyphState());
}

unsigned TKolmCheckBox::textFormat() const
{
    unsigned format = DT_NOCLIP;
    switch (GetRealAlignment(*this)) {
    case taRightJustify:
        format |= DT_RIGHT;
        break;
    case taCenter:
        format |= DT_CENTER;
        break;
    case taLeftJustify:
        break;
    }
    switch (Wrapping()) {
    case theme::twNone:
        format |= DT_SINGLELINE;
        break;
    case theme::twEndEllipsis:
        format |= DT_SINGLELINE | DT_END_ELLIPSIS;
        break;
    case theme::twPathEllipsis:
        format |= DT_SINGLELINE | DT_PATH_ELLIPSIS;
        break;
    case theme::twWrap:
        format |= DT_WORDBREAK;
        break;
    }
    // Without DT_NOPREFIX an ampersand marks an accelerator; with it, the caption shows the
    // ampersand as typed.
    if (!ShowAccelChar())
        format |= DT_NOPREFIX;
    return format;
}

int TKolmCheckBox::glyphState() const
{
    // The state bits are added up. The modified look needs both the flag and ShowModifiedColor,
    // and an unchecked box adds no check bit.
    int state = isEnabled() ? 0 : theme::CheckBoxDisabled;
    if (FModified && FModifiedColor)
        state |= theme::CheckBoxModified;
    if (State() == theme::cbChecked)
        state |= theme::CheckBoxChecked;
    else if (State() == theme::cbGrayed)
        state |= theme::CheckBoxMixed;
    return state;
}
