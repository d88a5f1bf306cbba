/*
 * Ties the edit family's focus, pointer and press events to the theme. The handlers update
 * FMouseLoc and then either recolour through ApplyColor or call RPaint, and WMNCPaint reads that
 * state back to build the records it hands to the theme. keepFrameMargin must run whenever FThemed
 * changes, so that the margin kept free round the text matches the ring WMNCPaint clips to. Theme
 * changes arrive as a custom event, and the control only repaints on them.
 */
#include "controls/KolmCustomEdit.h"

#include "platform/forms/ApplicationState.h"
#include "platform/forms/Font.h"
#include "platform/theme/ThemeChangeHub.h"

#include <QKeyEvent>
#include <QPainter>

#include <type_traits>

using forms::TColor;
using theme::CurrentTheme;
using theme::TTBXEditInfo;
using theme::TTBXItemInfo;

template <class PlatformEdit>
TKolmCustomEdit<PlatformEdit>::TKolmCustomEdit(QWidget *AOwner, TEditMember member)
    : Base(AOwner, member)
{
    // Paired with the removal in the destructor.
    theme::AddThemeNotification(this);
    this->setFont(forms::ControlFont(QStringLiteral("MS Sans Serif"), 10, true));
    forms::setFontColor(*this, forms::clWindowText);
    // Sets the margins and frame for the default FThemed of true from the start.
    keepFrameMargin();
}

template <class PlatformEdit> TKolmCustomEdit<PlatformEdit>::~TKolmCustomEdit()
{
    theme::RemoveThemeNotification(this);
}

template <class PlatformEdit> void TKolmCustomEdit<PlatformEdit>::setReadOnly(bool value)
{
    PlatformEdit::setReadOnly(value);
    // Stored before ApplyColor so the recolour sees the new state; Change also reads it to drop
    // edits.
    FReadOnly = value;
    ApplyColor(TColorEvent::ReadOnlySet);
}

template <class PlatformEdit> void TKolmCustomEdit<PlatformEdit>::setThemed(bool value)
{
    FThemed = value;
    // Margins change before the repaint, so the repaint uses the new ring.
    keepFrameMargin();
    RPaint();
}

template <class PlatformEdit> TColor TKolmCustomEdit<PlatformEdit>::StateBackColor() const
{
    const TEnterColors &colors = this->Colors();
    if (FReadOnly)
        return colors.ReadOnly;
    // CMEnter sets mlOver, so a focused control counts as active here.
    return FMouseLoc == mlOver ? colors.Active : colors.InActive;
}

template <class PlatformEdit> void TKolmCustomEdit<PlatformEdit>::CMEnter()
{
    PlatformEdit::CMEnter();
    FMouseLoc = mlOver;
    ApplyColor(TColorEvent::FocusEnter);
}

template <class PlatformEdit> void TKolmCustomEdit<PlatformEdit>::CMExit()
{
    // In the background the exit only recolours: no exit event, and the state stays.
    if (!forms::ApplicationState::instance().isActive()) {
        ApplyColor(TColorEvent::FocusExitInactive);
        return;
    }
    PlatformEdit::CMExit();
    // The exit event may have taken the focus back.
    if (this->Member() != TEditMember::Memo && this->Focused())
        return;
    FMouseLoc = mlNone;
    ApplyColor(TColorEvent::FocusExit);
}

template <class PlatformEdit> void TKolmCustomEdit<PlatformEdit>::CMMouseEnter()
{
    // While focused, the pointer is ignored, so FMouseLoc keeps the mlOver that CMEnter set.
    if (this->Focused())
        return;
    FMouseOver = true;
    FMouseLoc = mlOver;
    if (HoverRepaints())
        RPaint();
}

template <class PlatformEdit> void TKolmCustomEdit<PlatformEdit>::CMMouseLeave()
{
    if (this->Focused())
        return;
    FMouseOver = false;
    FMouseLoc = mlNone;
    if (HoverRepaints())
        RPaint();
}

template <class PlatformEdit> void TKolmCustomEdit<PlatformEdit>::CMEnabledChanged()
{
    PlatformEdit::CMEnabledChanged();
    RPaint();
}

template <class PlatformEdit>
void TKolmCustomEdit<PlatformEdit>::MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift,
                                              QPoint At)
{
    FMouseLoc = mlDown;
    RPaint();
    PlatformEdit::MouseDown(Button, Shift, At);
}

template <class PlatformEdit>
void TKolmCustomEdit<PlatformEdit>::MouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift,
                                            QPoint At)
{
    if (!this->Focused()) {
        // A focused control keeps mlDown; WMNCPaint then shows it as mlOver because of the focus.
        FMouseLoc = FMouseOver ? mlOver : mlNone;
        RPaint();
    }
    PlatformEdit::MouseUp(Button, Shift, At);
}

template <class PlatformEdit>
void TKolmCustomEdit<PlatformEdit>::KeyDown(int &Key, Qt::KeyboardModifiers Shift)
{
    TKolmButtonLink *link = ButtonLink();
    // A key the link handles never reaches the platform edit.
    if (link && link->KeyDown(Key, Shift))
        return;
    PlatformEdit::KeyDown(Key, Shift);
}

template <class PlatformEdit> void TKolmCustomEdit<PlatformEdit>::KeyPress(QChar &Key)
{
    if (ButtonLink())
        TKolmButtonLink::KeyPress(Key);
    // A key that the link's KeyPress cleared to null is dropped here.
    if (!Key.isNull())
        PlatformEdit::KeyPress(Key);
}

template <class PlatformEdit> void TKolmCustomEdit<PlatformEdit>::Change()
{
    // While read-only, a change neither repaints nor reaches the platform's Change.
    if (FReadOnly)
        return;
    RPaint();
    PlatformEdit::Change();
}

template <class PlatformEdit> void TKolmCustomEdit<PlatformEdit>::Resize()
{
    RPaint();
    PlatformEdit::Resize();
}

template <class PlatformEdit> void TKolmCustomEdit<PlatformEdit>::WMNCPaint()
{
    if (!FThemed)
        return;
    QPainter canvas(this);
    const QRect R = this->rect();
    // The clip is the rect minus its inner part. For a 100x20 edit with ring (2,2,2,2), that
    // leaves a 2-pixel band round a 96x16 hole at (2,2); the memo's (2,2,1,1) leaves a 97x17 hole.
    canvas.setClipRegion(QRegion(R) - QRegion(R.marginsRemoved(FrameRing())));
    if (this->Focused())
        FMouseLoc = mlOver;
    // Checked after focus, so a disabled control shows mlNone even when focused.
    if (!this->isEnabled())
        FMouseLoc = mlNone;
    TTBXItemInfo IInfo;
    TTBXEditInfo EInfo;
    SetItemInfo(ItemState(), IInfo, EInfo);
    IInfo.Enabled = this->isEnabled();
    PaintThemeFrame(canvas, R, IInfo, EInfo, ModifiedFrameColor(this->Modified(), FModifiedColor));
    // Inside the clip, this fill covers only the inner pixel of each 2-pixel side, so the theme's
    // outer pixel stays.
    canvas.fillRect(R.adjusted(1, 1, -1, -1), forms::toQColor(this->Color()));
}

template <class PlatformEdit>
void TKolmCustomEdit<PlatformEdit>::PaintThemeFrame(QPainter &canvas, const QRect &R,
                                                    const TTBXItemInfo &IInfo,
                                                    const TTBXEditInfo &EInfo, TColor frameColor)
{
    theme::Theme &theme = CurrentTheme();
    // Background in the frame colour first, then the edit frame and the button drawn over it.
    theme.PaintBackgnd(canvas, R, R, R, frameColor, false, theme::ToolbarViewType);
    theme.PaintEditFrame(canvas, R, IInfo, EInfo);
    theme.PaintButton(canvas, R, IInfo);
}

template <class PlatformEdit> bool TKolmCustomEdit<PlatformEdit>::event(QEvent *event)
{
    if (event->type() == theme::ThemeChangeEvent::eventType()) {
        if (static_cast<theme::ThemeChangeEvent *>(event)->code() == theme::ThemeChanged)
            forms::guarded(this, [this] { RPaint(); });
        // Every theme event is consumed; only ThemeChanged repaints.
        return true;
    }
    // Ctrl+Enter for the linked button comes before the window's shortcuts.
    TKolmButtonLink *link = ButtonLink();
    if (event->type() == QEvent::ShortcutOverride && link &&
        link->ClaimsShortcut(*static_cast<QKeyEvent *>(event))) {
        // Accepting ShortcutOverride makes Qt deliver the key to this widget instead of firing a
        // window shortcut.
        event->accept();
        return true;
    }
    return PlatformEdit::event(event);
}

template <class PlatformEdit> void TKolmCustomEdit<PlatformEdit>::keepFrameMargin()
{
    const QMargins ring = FThemed ? FrameRing() : QMargins();
    if constexpr (std::is_base_of_v<QLineEdit, PlatformEdit>) {
        // When themed, the line edit's own frame is off and the text margins keep the ring free;
        // unthemed, the margins are zero.
        this->setFrame(!FThemed);
        this->setTextMargins(ring);
    } else {
        // Two pixels all round, in which the memo's ring leaves the platform's edge showing
        // on the right and at the bottom.
        this->setFrameStyle(FThemed ? QFrame::Panel | QFrame::Sunken
                                    : QFrame::StyledPanel | QFrame::Sunken);
        // Two pixels in both looks; only the frame style differs.
        this->setLineWidth(2);
    }
}

template <class PlatformEdit> QMargins TKolmCustomEdit<PlatformEdit>::FrameRing() const
{
    return this->Member() == TEditMember::Memo ? QMargins(2, 2, 1, 1) : QMargins(2, 2, 2, 2);
}

template <class PlatformEdit> QString TKolmCustomEdit<PlatformEdit>::ItemState() const
{
    // Only a pressed memo reports "down"; a pressed edit still reports "normal".
    const bool pressedMemo = this->Member() == TEditMember::Memo && FMouseLoc == mlDown;
    return pressedMemo ? QStringLiteral("down") : QStringLiteral("normal");
}

template class TKolmCustomEdit<forms::Edit>;
template class TKolmCustomEdit<forms::MaskEdit>;
template class TKolmCustomEdit<forms::Memo>;
