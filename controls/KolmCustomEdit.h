#pragma once

#include "controls/KolmButtonLink.h"
#include "controls/KolmEditFamilyMember.h"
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
template <class PlatformEdit> class TKolmCustomEdit : public TKolmEditFamilyMember<PlatformEdit>
{
    using Base = TKolmEditFamilyMember<PlatformEdit>;

public:
    using Base::mlDown;
    using Base::mlNone;
    using Base::mlOver;
    using Base::RPaint;

    virtual void setReadOnly(bool value);
    // False leaves the platform's plain look; the colours still apply.
    bool Themed() const { return FThemed; }
    void setThemed(bool value);

protected:
    TKolmCustomEdit(QWidget *AOwner, TEditMember member);
    ~TKolmCustomEdit() override;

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

    using Base::ApplyColor;
    using Base::FModifiedColor;
    using Base::FMouseLoc;
    using Base::FMouseOver;
    using Base::FReadOnly;

private:
    void keepFrameMargin();
    QMargins FrameRing() const;
    QString ItemState() const;

    bool FThemed = true;
};

extern template class TKolmCustomEdit<forms::Edit>;
extern template class TKolmCustomEdit<forms::MaskEdit>;
extern template class TKolmCustomEdit<forms::Memo>;
