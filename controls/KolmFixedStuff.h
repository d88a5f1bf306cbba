#pragma once

#include "platform/forms/Alignment.h"
#include "platform/forms/Color.h"
#include "platform/theme/CheckBox.h"

#include <QLabel>

class QPainter;

// Shrinks R by the margins.
void ApplyMargins(QRect &R, const QMargins &Margins);
// The dotted focus rectangle round R, black on white.
void DrawFocusRect2(QPainter &Canvas, const QRect &R);
// The check box's alignment as it shows: left and right swap in a right-to-left layout.
forms::TAlignment GetRealAlignment(const theme::CheckBox &Control);

// The styled label: Verdana 10; it paints no theme item and ignores theme changes.
class TKolmLabel : public QLabel
{
    Q_OBJECT
public:
    explicit TKolmLabel(QWidget *AOwner = nullptr);

    // Slots for translated texts, kept with the form and read by nothing.
    QString Caption_ML() const { return FCaption_ML; }
    void setCaption_ML(const QString &value) { FCaption_ML = value; }
    QString Hint_ML() const { return FHint_ML; }
    void setHint_ML(const QString &value) { FHint_ML = value; }

private:
    QString FCaption_ML;
    QString FHint_ML;
};

// The styled check box: the theme's background and glyph, its caption centred vertically, and
// a Modified flag that the first click sets and nothing resets.
class TKolmCheckBox : public theme::CheckBox
{
    Q_OBJECT
public:
    explicit TKolmCheckBox(QWidget *AOwner = nullptr);

    bool Modified() const { return FModified; }
    void setModified(bool value);
    bool ShowModifiedColor() const { return FModifiedColor; }
    void setShowModifiedColor(bool value);
    // Kept with the form; the glyph takes the theme's colours.
    forms::TColor CheckColor256() const { return FCheckColor256; }
    void setCheckColor256(forms::TColor value) { FCheckColor256 = value; }
    forms::TColor CheckColor() const { return FCheckColor; }
    void setCheckColor(forms::TColor value) { FCheckColor = value; }

    void Click() override;
    // Asks for the focus later when the box has none and can take it; true when it has the
    // focus already.
    bool RequestFocus();
    // Redraws the box at once.
    void RPaint();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void paintBox(QPainter &canvas);
    unsigned textFormat() const;
    int glyphState() const;

    bool FModified = false;
    bool FModifiedColor = false;
    forms::TColor FCheckColor256 = forms::clBlack;
    forms::TColor FCheckColor = forms::clBlack;
};
