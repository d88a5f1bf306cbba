#pragma once

#include "platform/forms/Alignment.h"

#include <QAbstractButton>
#include <QMargins>

namespace theme {

enum TCheckBoxState
{
    cbUnchecked,
    cbChecked,
    cbGrayed,
};

enum TTextWrapping
{
    twNone,
    twEndEllipsis,
    twPathEllipsis,
    twWrap,
};

// The themed check box that styled check boxes build on: its state, caption layout and
// drawing helpers, and its theme registration (any theme change repaints it). Subclasses
// paint it. A click, by mouse, space key or accelerator, toggles the state (OnChange when it
// changes), then OnClick runs.
class CheckBox : public QAbstractButton
{
    Q_OBJECT
public:
    explicit CheckBox(QWidget *parent = nullptr);
    ~CheckBox() override;

    TCheckBoxState State() const { return m_state; }
    void setState(TCheckBoxState state);
    bool Checked() const { return m_state == cbChecked; }
    void setChecked(bool checked) { setState(checked ? cbChecked : cbUnchecked); }

    // Where the glyph goes: taLeftJustify left of the caption, otherwise right.
    forms::TAlignment Alignment() const { return m_alignment; }
    void setAlignment(forms::TAlignment alignment);
    TTextWrapping Wrapping() const { return m_wrapping; }
    void setWrapping(TTextWrapping wrapping);
    bool ShowAccelChar() const { return m_showAccelChar; }
    void setShowAccelChar(bool show);
    QMargins Margins() const { return m_margins; }
    void setMargins(const QMargins &margins);

    virtual void Click();

    QSize sizeHint() const override;

signals:
    void OnChange();
    void OnClick();

protected:
    bool event(QEvent *event) override;

    // The rectangle round the caption as it is drawn inside R.
    QRect GetFocusRect(const QRect &R) const;
    // 2 pixels on every side, plus the glyph and a gap on the glyph's side.
    QMargins GetTextMargins() const;
    // Draws the caption into R with the text-drawing flags, or measures it with DT_CALCRECT;
    // returns the text height.
    int DoDrawText(QPainter &canvas, QRect &R, unsigned flags) const;
    int GetGlyphSize() const { return 13; }

private:
    void Toggle();

    TCheckBoxState m_state = cbUnchecked;
    forms::TAlignment m_alignment = forms::taLeftJustify;
    TTextWrapping m_wrapping = twNone;
    bool m_showAccelChar = true;
    QMargins m_margins;
};

} // namespace theme
