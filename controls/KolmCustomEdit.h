#pragma once

#include "controls/KolmButtonLink.h"
#include "controls/KolmEditFamily.h"
#include "platform/forms/Edit.h"
#include "platform/forms/MaskEdit.h"
#include "platform/forms/Memo.h"

#include <QMargins>

class QPainter;

// What the styled edit, mask edit and memo share on top of their platform control: the state
// colours as the family's colour table gives them, the themed frame ring round the text, the
// pointer, press and focus state handed to the theme, and, for the members that link a button,
// Ctrl+Enter clicking it.
//
// The ring lies in a margin kept free round the text, where the platform draws its plain edge
// without the theme; the control paints it once the platform has painted. Through its clip the
// theme reaches only the ring; the ring's inner pixel then takes the control's colour.
template <class PlatformEdit> class TKolmCustomEdit : public PlatformEdit
{
public:
    enum TMouseLoc
    {
        mlNone, // pointer away, nothing pressed
        mlOver, // pointer over the control, or the control focused
        mlDown, // a mouse button pressed on the control
    };

    forms::TColor EnterActiveColor() const { return FColors.Active; }
    void setEnterActiveColor(forms::TColor value);
    forms::TColor EnterInActiveColor() const { return FColors.InActive; }
    void setEnterInActiveColor(forms::TColor value);
    forms::TColor EnterReadOnlyColor() const { return FColors.ReadOnly; }
    void setEnterReadOnlyColor(forms::TColor value);

    virtual bool ReadOnly() const { return FReadOnly; }
    virtual void setReadOnly(bool value);
    // False leaves the platform's plain look; the colours still apply.
    bool Themed() const { return FThemed; }
    void setThemed(bool value);
    bool ShowModifiedColor() const { return FModifiedColor; }
    void setShowModifiedColor(bool value) { FModifiedColor = value; }

    // Takes the focus when the control has none and can take it; true when it has it now.
    bool RequestFocus();
    // One colour in every state, until one of the colour properties is set again.
    void pSetStaticColor(forms::TColor aColor);
    // Repaints the control with its frame at once.
    void RPaint();

protected:
    TKolmCustomEdit(QWidget *AOwner, TEditMember member);
    ~TKolmCustomEdit() override;

    // A subclass with a colour rule of its own (the data-aware edit): the control leaves to it
    // what the colour table marks as left to such a rule, and the back colour of its records.
    virtual bool HasOwnColorRule() const { return false; }
    // The button Ctrl+Enter clicks; none for the memo.
    virtual TKolmButtonLink *ButtonLink() { return nullptr; }
    // Whether the pointer entering or leaving repaints the frame.
    virtual bool HoverRepaints() const { return true; }

    // The records handed to the theme for an item state.
    virtual void SetItemInfo(const QString &state, theme::TTBXItemInfo &IInfo,
                             theme::TTBXEditInfo &EInfo) = 0;
    // The theme's calls that paint the ring, with the frame colour as its background.
    virtual void PaintThemeFrame(QPainter &canvas, const QRect &R, const theme::TTBXItemInfo &IInfo,
                                 const theme::TTBXEditInfo &EInfo, forms::TColor frameColor);

    // The colour of the control's records: read-only, else active while the pointer is over it
    // or it is focused, else inactive.
    forms::TColor StateBackColor() const;
    // Sets the colour and repaints as the colour table says for the event.
    void ApplyColor(TColorEvent event);

    void CMEnter() override;
    void CMExit() override;
    void CMMouseEnter() override;
    void CMMouseLeave() override;
    void CMEnabledChanged() override;
    void CMActivate() override { ApplyColor(TColorEvent::Activate); }
    void CMDeactivate() override { ApplyColor(TColorEvent::Deactivate); }
    void MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, QPoint At) override;
    void MouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, QPoint At) override;
    void KeyDown(int &Key, Qt::KeyboardModifiers Shift) override;
    void KeyPress(QChar &Key) override;
    void Change() override;
    void Resize() override;
    void WMNCPaint() override;
    bool event(QEvent *event) override;

    TMouseLoc FMouseLoc = mlNone;
    bool FMouseOver = false;

private:
    void setStateColor(forms::TColor &field, forms::TColor value, TColorEvent event);
    void keepFrameMargin();
    QMargins FrameRing() const;
    QString ItemState() const;

    const TEditMember FMember;
    TEnterColors FColors;
    bool FThemed = true;
    bool FReadOnly = false;
    bool FModifiedColor = true;
};

extern template class TKolmCustomEdit<forms::Edit>;
extern template class TKolmCustomEdit<forms::MaskEdit>;
extern template class TKolmCustomEdit<forms::Memo>;
