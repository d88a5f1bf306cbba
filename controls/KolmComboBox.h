#pragma once

#include "controls/KolmEditFamilyMember.h"

#include <QStringList>

// The styled combo box of the edit family: the family's state colours, a read-only state of its
// own (no list, no key changes, no clicks; it still takes the focus and shows its value), a
// modified flag set by every change of the user, a themed frame round the edit part and the
// drop-down button, and on leaving, a text that matches an entry but for letter case takes the
// entry's text.
class TKolmComboBox : public TKolmEditFamilyMember<forms::ComboBox>
{
    Q_OBJECT
public:
    explicit TKolmComboBox(QWidget *AOwner = nullptr);
    ~TKolmComboBox() override;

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

protected:
    void SetItemInfo(const QString &state, theme::TTBXItemInfo &IInfo, theme::TTBXEditInfo &EInfo);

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

    bool FThemedSelect = false;
    bool FCoverBorder = false;

private:
    void keepFrameMargin();
    void paintThemeFrame(QPainter &canvas, const QRect &R, forms::TColor frameColor);
    int FrameWidth() const { return FCoverBorder ? 3 : 2; }

    bool FThemed = true;
    forms::TColor FBackColor = forms::clBtnFace;
    bool FModified = false;
    QStringList FItems_ML;
    QString FHint_ML;
    QStyle *FFrameGeometry;
};
