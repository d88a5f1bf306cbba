#pragma once

#include "controls/KolmEditFamily.h"
#include "platform/forms/ComboBox.h"

#include <QStringList>

// The styled combo box of the edit family: the family's state colours, a read-only state of its
// own (no list, no key changes, no clicks; it still takes the focus and shows its value), a
// modified flag set by every change of the user, a themed frame round the edit part and the
// drop-down button, and on leaving, a text that matches an entry but for letter case takes the
// entry's text.
class TKolmComboBox : public forms::ComboBox
{
    Q_OBJECT
public:
    enum TMouseLoc
    {
        mlNone,
        mlOver,
        mlDown,
    };

    explicit TKolmComboBox(QWidget *AOwner = nullptr);
    ~TKolmComboBox() override;

    forms::TColor EnterActiveColor() const { return FColors.Active; }
    void setEnterActiveColor(forms::TColor value);
    forms::TColor EnterInActiveColor() const { return FColors.InActive; }
    void setEnterInActiveColor(forms::TColor value);
    forms::TColor EnterReadOnlyColor() const { return FColors.ReadOnly; }
    void setEnterReadOnlyColor(forms::TColor value);

    // The background the frame painter hands to the theme for the frame area.
    forms::TColor BackColor() const { return FBackColor; }
    void setBackColor(forms::TColor value);
    bool ThemedSelect() const { return FThemedSelect; }
    void setThemedSelect(bool value);
    // A 3-pixel ring instead of 2 pixels, its inner 2 pixels in the control colour.
    bool CoverBorder() const { return FCoverBorder; }
    void setCoverBorder(bool value);
    bool Themed() const { return FThemed; }
    void setThemed(bool value);
    bool ShowModifiedColor() const { return FModifiedColor; }
    void setShowModifiedColor(bool value) { FModifiedColor = value; }
    virtual bool ReadOnly() const { return FReadOnly; }
    virtual void setReadOnly(bool value);
    // Set by every change of the user; only the control's users clear it.
    bool Modified() const { return FModified; }
    virtual void setModified(bool value);
    // Kept with the form; read by nothing.
    QStringList Items_ML() const { return FItems_ML; }
    void setItems_ML(const QStringList &value) { FItems_ML = value; }
    QString Hint_ML() const { return FHint_ML; }
    void setHint_ML(const QString &value) { FHint_ML = value; }

    // The entries and Items_ML.
    virtual void Clear();
    // Takes the focus when the control has none and can take it; true when it has it now.
    bool RequestFocus();
    // One colour in every state, until one of the colour properties is set again.
    void pSetStaticColor(forms::TColor aColor);
    // Repaints the control with its frame at once.
    void RPaint();

protected:
    enum class TFontChoice
    {
        Styled,   // MS Sans Serif 10 bold
        Platform, // the platform's font, for the data-aware combo box
    };
    TKolmComboBox(QWidget *AOwner, TFontChoice font);

    void SetItemInfo(const QString &state, theme::TTBXItemInfo &IInfo, theme::TTBXEditInfo &EInfo);
    // Sets the colour as the colour table says for the event.
    void ApplyColor(TColorEvent event);

    bool CNDropDown() override;
    void DropDown() override;
    void CloseUp() override;
    void CMEnter() override;
    void CMExit() override;
    void CMMouseEnter() override;
    void CMMouseLeave() override;
    void CMEnabledChanged() override;
    void MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, QPoint At) override;
    void MouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, QPoint At) override;
    void KeyDown(int &Key, Qt::KeyboardModifiers Shift) override;
    void KeyPress(QChar &Key) override;
    void Change() override;
    void WMNCPaint() override;
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

    // A text that equals an entry but for letter case takes the entry's text.
    void correctTextCase();

    TMouseLoc FMouseLoc = mlNone;
    bool FMouseOver = false;
    bool FThemedSelect = false;
    bool FCoverBorder = false;

private:
    void setStateColor(forms::TColor &field, forms::TColor value, TColorEvent event);
    void keepFrameMargin();
    void paintThemeFrame(QPainter &canvas, const QRect &R, forms::TColor frameColor);
    int FrameWidth() const { return FCoverBorder ? 3 : 2; }

    TEnterColors FColors;
    bool FThemed = true;
    bool FReadOnly = false;
    forms::TColor FBackColor = forms::clBtnFace;
    bool FModifiedColor = true;
    bool FModified = false;
    QStringList FItems_ML;
    QString FHint_ML;
    QStyle *FFrameGeometry;
};
