#pragma once

#include "platform/forms/Button.h"
#include "platform/forms/Color.h"
#include "platform/forms/ImageList.h"
#include "platform/theme/ThemeRecords.h"

#include <QPointer>

#include <optional>
#include <utility>

enum TMouseLoc
{
    mlNone,       // pointer away, not pressed
    mlOver,       // pointer over, or focused with ShowFocus
    mlDown,       // pressed
    mlChecked,    // checked, pointer away
    mlCheckedHot, // checked, pointer over
};

enum TGradDir
{
    tGLeftRight,
    tGTopBottom,
};

enum TGlyphLayout
{
    glyLeft,
    glyRight,
    glyTop,
    glyBottom,
};

enum TEllipsisStyle
{
    esNone,
    esEndEllipsis,
    esPathEllipsis,
};

// Fills the rectangle line by line from StartColor in the bottom row (or rightmost column) to
// EndColor in the top row (or leftmost column). A single line takes StartColor.
void FillGradient(QPainter &Canvas, const QRect &ARect, forms::TColor StartColor,
                  forms::TColor EndColor, TGradDir Direction);

// The colour depth of the screen in bits per pixel.
int S_GetMonitorFarbtiefe();

// The button's item-info record for a state name (see StyledItemInfo), with a gray frame colour.
void SetItemInfo(const QString &state, theme::TTBXItemInfo &IInfo);

// Where the button puts its glyph and caption; no glyph without an image size.
struct GlyphCaptionRects
{
    QRect glyph;
    QRect caption;
};
GlyphCaptionRects ButtonContentRects(QSize button, std::optional<QSize> image, QSize caption,
                                     TGlyphLayout layout, int spacing);
// The size auto-size gives the button.
QSize ButtonAutoSize(std::optional<QSize> image, QSize caption, TGlyphLayout layout, int spacing);

// A caption holding both '(' and ')' is drawn as a highlighted prefix, the text between the
// first '(' and the first ')' followed by a blank, and the rest after the first ')'.
std::optional<std::pair<QString, QString>> SplitPrefixedCaption(const QString &caption);
// The prefix and rest rectangles within the caption rectangle for the prefix width F and the
// rest width G; CenterText centres both together.
std::pair<QRect, QRect> PrefixedCaptionRects(QRect TR, int F, int G, bool CenterText);

// The styled push button: a vertical gradient, theme frame and face, an optional glyph, a
// caption of its own (not QAbstractButton's text) with an optional highlighted prefix, and
// a checkable, grouped mode of its own (not QAbstractButton's).
class TKolmButton : public forms::Button
{
    Q_OBJECT
public:
    explicit TKolmButton(QWidget *AOwner = nullptr);
    ~TKolmButton() override;

    QString Caption() const { return FCaption; }
    void setCaption(const QString &caption);
    bool CenterText() const { return FCenterText; }
    void setCenterText(bool value);
    bool Checkable() const { return FCheckable; }
    void setCheckable(bool value) { FCheckable = value; }
    bool AutoSize() const { return FAutoSize; }
    void setAutoSize(bool value);
    int GroupIndex() const { return FGroupIndex; }
    void setGroupIndex(int value);
    bool Checked() const { return FChecked; }
    void setChecked(bool value) { SetIsChecked(value); }
    forms::ImageList *Images() const { return FImages; }
    void setImages(forms::ImageList *images);
    int ImageIndex() const { return FImageIndex; }
    void setImageIndex(int value);
    TGlyphLayout GlyphLayout() const { return FLay; }
    void setGlyphLayout(TGlyphLayout value);
    int GlyphSpacing() const { return FSpacing; }
    void setGlyphSpacing(int value);
    TEllipsisStyle EllipsisStyle() const { return FEllipsis; }
    void setEllipsisStyle(TEllipsisStyle value);
    bool ShowFocus() const { return FShowFocus; }
    void setShowFocus(bool value);
    bool Framed() const { return FFramed; }
    void setFramed(bool value);
    bool AllowAllUp() const { return FAllowAllUp; }
    void setAllowAllUp(bool value) { FAllowAllUp = value; }
    bool Themed() const { return FThemed; }
    void setThemed(bool value);

    // Repaints, then the form takes the ModalResult and OnClick runs. A click that arrives
    // while the button's own click is still running is dropped.
    void Click() override;
    // Gives the button the focus when it has none and can take it; true when it has it now.
    bool RequestFocus();
    // Focuses and clicks an enabled, visible button; false when it could not.
    bool Klicken();
    // Klicken, then the focus goes back to the control that had it.
    bool KlickenKeepFocus();
    // Clicks a button that could take the focus, leaving the focus where it is.
    bool KlickenNoFocusMove();

    QSize sizeHint() const override;

signals:
    // Runs on every Checked assignment, changed or not: every left-button release inside the
    // button and every space key press.
    void OnChange();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

    // The screen's colour depth; at 8 bits or fewer the button takes the theme's background
    // instead of its gradient.
    virtual int ScreenColorDepth() const;

    TMouseLoc FMouseLoc = mlNone;
    bool FMouseOver = false;
    bool FMouseDown = false;
    bool FShowFocus = true;

private:
    void SetIsChecked(bool Value);
    void UpdateExclusive();
    void CMButtonPressed(int groupIndex, TKolmButton *sender);
    void SetIRAutoSize();
    void paintBackground(QPainter &canvas, const QRect &R);
    void DrawImage(QPainter &canvas, const theme::TTBXItemInfo &ii);
    void drawPrefixedCaption(QPainter &canvas, const theme::TTBXItemInfo &ii, const QRect &TR,
                             const QString &prefix, const QString &rest);
    bool hasGlyph() const;
    std::optional<QSize> glyphSize() const;
    QSize captionSize() const;
    TMouseLoc stateAfterRelease() const { return FMouseOver ? mlOver : mlNone; }

    bool FChecked = false;
    bool FCenterText = false;
    int FGroupIndex = 0;
    QPointer<forms::ImageList> FImages;
    QMetaObject::Connection FImageChangeLink;
    int FImageIndex = -1;
    bool FAutoSize = false;
    TGlyphLayout FLay = glyLeft;
    int FSpacing = 4;
    TEllipsisStyle FEllipsis = esNone;
    bool FCheckable = false;
    bool FFramed = true;
    bool FAllowAllUp = false;
    bool FThemed = true;
    QString FCaption;
    int FAcceleratorId = 0;
    bool FClicking = false;
};
