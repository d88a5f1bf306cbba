/*
 * Draws and drives a push button with its own caption, checked state and exclusive groups. Free
 * helpers work out gradient fills, where the glyph and caption go, the auto size, and the split of
 * a caption with a parenthesised prefix. Painting runs paintEvent, then paintBackground, the theme
 * frame and face, then DrawImage, which uses those helpers. Mouse, key and active-control events
 * set FMouseLoc, FMouseOver and FMouseDown, and paintEvent turns them into a theme state name.
 * Checking goes through SetIsChecked and UpdateExclusive, and paths that run handler code use
 * guarded and QPointer checks because a click may delete the button.
 */
#include "controls/KolmButton.h"

#include "controls/KolmTheming.h"
#include "platform/forms/ExceptionRouting.h"
#include "platform/forms/Focus.h"
#include "platform/forms/Font.h"
#include "platform/forms/ImageList.h"
#include "platform/forms/Rect.h"
#include "platform/forms/TextDrawing.h"
#include "platform/theme/ThemeChangeHub.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>

#include <cmath>

using namespace forms;
using theme::CurrentTheme;
using theme::TTBXItemInfo;

namespace {

// Colours in TColor form. paintBackground passes each as StartColor (bottom row) or EndColor (top
// row) to FillGradient, as the names say.
constexpr TColor StyledGradientBottom = 0x00C8D0D4;
constexpr TColor ClassicGradientTop = 0x00EBEBEB;

// Qt's classic "windows" style stands for a desktop without visual styles.
bool visualStylesEnabled()
{
    return QApplication::style()->name().compare(QLatin1String("windows"), Qt::CaseInsensitive) !=
           0;
}

int channel(int from, int to, int line, int lastLine)
{
    return (lastLine == 0 ? from : from + (to - from) * line / lastLine) & 0xFF;
}

// mlNone and mlOver both fall to "normal", so hovering alone does not change the theme state name.
QString stateName(TMouseLoc state)
{
    switch (state) {
    case mlDown:
        return QStringLiteral("down");
    case mlChecked:
        return QStringLiteral("checked");
    case mlCheckedHot:
        return QStringLiteral("checkedhot");
    default:
        return QStringLiteral("normal");
    }
}

// esNone adds no ellipsis flag, so the caption is clipped instead.
unsigned ellipsisFormat(TEllipsisStyle style)
{
    switch (style) {
    case esEndEllipsis:
        return DT_END_ELLIPSIS;
    case esPathEllipsis:
        return DT_PATH_ELLIPSIS;
    default:
        return 0;
    }
}

QFont prefixFont()
{
    return ControlFont(QStringLiteral("Verdana"), 10, true);
}

} // namespace

// lastLine is the height (or width) minus 1, and i counts from the bottom row (or right column).
// For a height of 3, i=0 paints the bottom row in StartColor, i=1 the midpoint and i=2 the top row
// in EndColor. An empty rectangle gives lastLine -1 and paints nothing.
void FillGradient(QPainter &Canvas, const QRect &ARect, TColor StartColor, TColor EndColor,
                  TGradDir Direction)
{
    const TColor from = ColorToRGB(StartColor);
    const TColor to = ColorToRGB(EndColor);
    const bool rows = Direction == tGTopBottom;
    const int lastLine = (rows ? ARect.height() : ARect.width()) - 1;
    for (int i = 0; i <= lastLine; ++i) {
        const QColor colour(channel(GetRValue(from), GetRValue(to), i, lastLine),
                            channel(GetGValue(from), GetGValue(to), i, lastLine),
                            channel(GetBValue(from), GetBValue(to), i, lastLine));
        const QRect line = rows ? QRect(ARect.left(), ARect.bottom() - i, ARect.width(), 1)
                                : QRect(ARect.right() - i, ARect.top(), 1, ARect.height());
        Canvas.fillRect(line, colour);
    }
}

int S_GetMonitorFarbtiefe()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Without a primary screen the depth counts as 32, so paintBackground keeps the gradient path.
    return screen ? screen->depth() : 32;
}

void SetItemInfo(const QString &state, TTBXItemInfo &IInfo)
{
    IInfo = StyledItemInfo(state);
    IInfo.IsVertical = false;
    IInfo.FrameColor = clGray;
}

// Without an image the glyph rectangle stays empty and the caption takes a fixed inset of the
// button. glyLeft centres only vertically. glyRight centres the caption, gap and glyph block
// horizontally; for W 100, TW 40, IW 16 and S 4, x0 = 20, the caption spans 20 to 60 and the glyph
// starts at 64.
GlyphCaptionRects ButtonContentRects(QSize button, std::optional<QSize> image, QSize caption,
                                     TGlyphLayout layout, int spacing)
{
    const int W = button.width(), H = button.height();
    const int TW = caption.width(), TH = caption.height();
    const int S = spacing;
    if (!image)
        return {QRect(), Rect(5, 3, W - 2, H - 3)};
    const int IW = image->width(), IH = image->height();
    GlyphCaptionRects rects;
    switch (layout) {
    case glyLeft: {
        rects.glyph = QRect(S, (H - IH) / 2, IW, IH);
        const int left = S + IW + S;
        rects.caption = Rect(left, (H - TH) / 2, W - 1, (H - TH) / 2 + TH);
        break;
    }
    case glyRight: {
        const int x0 = (W - (TW + IW + S)) / 2;
        rects.glyph = QRect(x0 + S + TW, (H - IH) / 2, IW, IH);
        rects.caption = QRect(x0, (H - TH) / 2, TW, TH);
        break;
    }
    case glyTop: {
        const int y0 = (H - (TH + IH + S)) / 2;
        rects.glyph = QRect((W - IW) / 2, y0, IW, IH);
        rects.caption = QRect((W - TW) / 2, y0 + IH + S, TW, TH);
        break;
    }
    case glyBottom: {
        const int y0 = (H - (TH + IH + S)) / 2;
        rects.glyph = QRect((W - IW) / 2, y0 + S + TH, IW, IH);
        // The caption sits above the glyph here, so its top works back from the glyph's top and
        // comes out at y0.
        rects.caption = QRect((W - TW) / 2, rects.glyph.top() - (TH + S), TW, TH);
        break;
    }
    }
    return rects;
}

// The padding is 12 pixels each way. Side-by-side layouts add the widths, and stacked ones add the
// heights. Text of 40x14 with a 16x16 glyph on the left and spacing 4 gives 72x28; sizeHint then
// raises this to at least 100x24.
QSize ButtonAutoSize(std::optional<QSize> image, QSize caption, TGlyphLayout layout, int spacing)
{
    const int TW = caption.width(), TH = caption.height();
    if (!image)
        return QSize(TW + 12, TH + 12);
    const int IW = image->width(), IH = image->height();
    if (layout == glyLeft || layout == glyRight)
        return QSize(TW + IW + spacing + 12, std::max(TH, IH) + 12);
    return QSize(std::max(TW, IW) + 12, TH + IH + spacing + 12);
}

// If ')' comes before '(', the prefix is empty. "(F2) Save" yields the prefix "F2 " and the rest "
// Save".
std::optional<std::pair<QString, QString>> SplitPrefixedCaption(const QString &caption)
{
    const qsizetype open = caption.indexOf(u'(');
    const qsizetype close = caption.indexOf(u')');
    if (open < 0 || close < 0)
        return std::nullopt;
    const QString prefix = close > open ? caption.mid(open + 1, close - open - 1) : QString();
    return std::make_pair(prefix + u' ', caption.mid(close + 1));
}

// With CenterText, both sides move in by half the spare width. For TR left 10 and width 100, F 30
// and G 40: off 15, the prefix spans 25 to 55 and the rest 55 to 95.
std::pair<QRect, QRect> PrefixedCaptionRects(QRect TR, int F, int G, bool CenterText)
{
    int left = TR.left();
    int right = TR.left() + TR.width();
    if (CenterText) {
        // Halves round to the even neighbour.
        const int off = int(std::nearbyint((right - left - G - F) / 2.0));
        left += off;
        right -= off;
    }
    const int top = TR.top(), bottom = TR.top() + TR.height();
    return {Rect(left, top, left + F, bottom), Rect(left + F, top, right, bottom)};
}

// The theme registration is paired with the removal in the destructor. The opaque attribute holds
// while themed painting fills the whole rectangle, and setThemed turns it off for base painting.
// 100x24 matches the minimum that sizeHint gives.
TKolmButton::TKolmButton(QWidget *AOwner) : forms::Button(AOwner)
{
    theme::AddThemeNotification(this);
    trackActiveControls();
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(100, 24);
    setTabStop(false);
    setFont(ControlFont(QStringLiteral("Verdana"), 10));
}

TKolmButton::~TKolmButton()
{
    theme::RemoveThemeNotification(this);
}

// Only one mnemonic shortcut is held at a time, so the old one is released first. An id of 0 means
// none, and event() matches shortcut events against this id.
void TKolmButton::setCaption(const QString &caption)
{
    FCaption = caption;
    if (FAcceleratorId)
        releaseShortcut(FAcceleratorId);
    const QKeySequence accelerator = QKeySequence::mnemonic(caption);
    FAcceleratorId = accelerator.isEmpty() ? 0 : grabShortcut(accelerator);
    update();
}

void TKolmButton::setCenterText(bool value)
{
    FCenterText = value;
    update();
}

void TKolmButton::setAutoSize(bool value)
{
    FAutoSize = value;
    SetIRAutoSize();
}

void TKolmButton::setGroupIndex(int value)
{
    if (FGroupIndex == value)
        return;
    FGroupIndex = value;
    UpdateExclusive();
    update();
}

// The old connection is dropped first, so a list that was replaced can no longer resize this
// button. FImages is a QPointer, so a deleted list reads as null and hasGlyph turns false.
void TKolmButton::setImages(forms::ImageList *images)
{
    disconnect(FImageChangeLink);
    FImages = images;
    if (images)
        FImageChangeLink = connect(images, &forms::ImageList::changed, this,
                                   [this] { guarded(this, [this] { SetIRAutoSize(); }); });
    SetIRAutoSize();
}

void TKolmButton::setImageIndex(int value)
{
    if (FImageIndex == value)
        return;
    FImageIndex = value;
    SetIRAutoSize();
}

void TKolmButton::setGlyphLayout(TGlyphLayout value)
{
    FLay = value;
    SetIRAutoSize();
}

void TKolmButton::setGlyphSpacing(int value)
{
    FSpacing = value;
    SetIRAutoSize();
}

void TKolmButton::setEllipsisStyle(TEllipsisStyle value)
{
    FEllipsis = value;
    update();
}

void TKolmButton::setShowFocus(bool value)
{
    FShowFocus = value;
    update();
}

void TKolmButton::setFramed(bool value)
{
    FFramed = value;
    update();
}

void TKolmButton::setThemed(bool value)
{
    FThemed = value;
    setAttribute(Qt::WA_OpaquePaintEvent, value);
    update();
}

// FClicking drops reentrant clicks. repaint paints synchronously, before the base click runs
// handler code. The guard's destructor clears the flag on every exit, thrown exceptions included,
// and its QPointer skips the write if the button was deleted.
void TKolmButton::Click()
{
    if (FClicking)
        return;
    // Cleared through a guard: the handler may throw or even delete the button.
    struct ClickingFlag
    {
        QPointer<TKolmButton> button;
        ~ClickingFlag()
        {
            if (button)
                button->FClicking = false;
        }
    } flag{this};
    FClicking = true;
    repaint();
    forms::Button::Click();
}

bool TKolmButton::RequestFocus()
{
    if (!hasFocus() && CanFocus(*this))
        setFocus(Qt::OtherFocusReason);
    return hasFocus();
}

// This fails without clicking when the button is disabled or hidden, or when it cannot get the
// focus.
bool TKolmButton::Klicken()
{
    if (!isEnabled() || !isVisible() || !RequestFocus())
        return false;
    Click();
    return true;
}

// The earlier focus widget is restored even when Klicken failed. The QPointer covers a click that
// deleted that widget.
bool TKolmButton::KlickenKeepFocus()
{
    const QPointer<QWidget> focused = QApplication::focusWidget();
    const bool clicked = Klicken();
    if (focused && CanFocus(*focused))
        focused->setFocus(Qt::OtherFocusReason);
    return clicked;
}

bool TKolmButton::KlickenNoFocusMove()
{
    if (!CanFocus(*this))
        return false;
    Click();
    return true;
}

QSize TKolmButton::sizeHint() const
{
    return ButtonAutoSize(glyphSize(), captionSize(), FLay, FSpacing).expandedTo(QSize(100, 24));
}

// The enter and exit of an active control set the hover state only when FShowFocus is set, and the
// exit keeps hover while the pointer is still over the button. A shortcut acts only for this
// button's own mnemonic id and only when the button could take the focus.
bool TKolmButton::event(QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == theme::ThemeChangeEvent::eventType()) {
        update();
        return true;
    }
    if (type == ActiveControlEvent::enterType()) {
        if (FShowFocus)
            FMouseLoc = mlOver;
        update();
        return true;
    }
    if (type == ActiveControlEvent::exitType()) {
        FMouseLoc = stateAfterRelease();
        update();
        return true;
    }
    if (type == QEvent::Shortcut && FAcceleratorId &&
        static_cast<QShortcutEvent *>(event)->shortcutId() == FAcceleratorId) {
        const QPointer<TKolmButton> self(this);
        guarded(this, [this] {
            if (CanFocus(*this))
                Click();
        });
        // The click may have deleted the button.
        if (self)
            update();
        return true;
    }
    return forms::Button::event(event);
}

// While the mouse button is held, entering or leaving keeps the pressed look (mlDown).
void TKolmButton::enterEvent(QEnterEvent *event)
{
    FMouseOver = true;
    FMouseLoc = FMouseDown ? mlDown : mlOver;
    update();
    forms::Button::enterEvent(event);
}

void TKolmButton::leaveEvent(QEvent *event)
{
    FMouseOver = false;
    FMouseLoc = FMouseDown ? mlDown : mlNone;
    update();
    forms::Button::leaveEvent(event);
}

// A press that takeFocusForPress refuses changes nothing. Only the left button shows as pressed;
// other buttons show hover.
void TKolmButton::mousePressEvent(QMouseEvent *event)
{
    if (!takeFocusForPress(*event))
        return;
    FMouseDown = event->button() == Qt::LeftButton;
    FMouseLoc = FMouseDown ? mlDown : mlOver;
    guarded(this, [this] { UpdateExclusive(); });
    // The focus was taken above; the base class would only take it again.
    QPushButton::mousePressEvent(event);
}

// left and inside are read before the base release, because that release may delete the button and
// the event with it.
void TKolmButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (endsRefusedPress(*event))
        return;
    const QPointer<TKolmButton> self(this);
    const bool left = event->button() == Qt::LeftButton;
    const bool inside = rect().contains(event->position().toPoint());
    // The platform's release clicks first; the click may close the form or even free the
    // button. A refused press was ended above.
    QPushButton::mouseReleaseEvent(event);
    if (!self)
        return;
    // Only a left release inside the button checks it. A left release outside only restores hover
    // or none.
    guarded(this, [&] {
        FMouseDown = false;
        if (left) {
            FMouseLoc = stateAfterRelease();
            if (inside)
                SetIsChecked(true);
        }
        UpdateExclusive();
    });
}

// Space shows the button pressed and makes a checked assignment. Every key press, space or not,
// reruns UpdateExclusive before the base handler sees the key.
void TKolmButton::keyPressEvent(QKeyEvent *event)
{
    guarded(this, [&] {
        if (event->key() == Qt::Key_Space) {
            if (FMouseLoc != mlDown) {
                FMouseDown = true;
                FMouseLoc = mlDown;
            }
            SetIsChecked(true);
        }
        UpdateExclusive();
    });
    forms::Button::keyPressEvent(event);
}

// Auto-repeated releases are skipped, so holding space keeps the pressed look until the real
// release.
void TKolmButton::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat()) {
        FMouseDown = false;
        FMouseLoc = stateAfterRelease();
        update();
    }
    forms::Button::keyReleaseEvent(event);
}

void TKolmButton::resizeEvent(QResizeEvent *event)
{
    forms::Button::resizeEvent(event);
    SetIRAutoSize();
}

int TKolmButton::ScreenColorDepth() const
{
    return S_GetMonitorFarbtiefe();
}

// With AllowAllUp, assigning true to a checked button unchecks it. A button that is not checkable
// keeps FChecked but still repaints, updates its group and emits OnChange.
void TKolmButton::SetIsChecked(bool Value)
{
    if (FAllowAllUp && Value && FChecked)
        Value = false;
    if (FCheckable) {
        FChecked = Value;
        if (!Value)
            FMouseLoc = stateAfterRelease();
    }
    update();
    UpdateExclusive();
    emit OnChange();
}

// Group 0 means no group. Only direct children of the same parent count, and the snapshot of
// QPointers lets a deleted sibling be skipped.
void TKolmButton::UpdateExclusive()
{
    if (FGroupIndex != 0 && parentWidget()) {
        // A change handler of one button may delete another of the group.
        const auto found = parentWidget()->findChildren<TKolmButton *>(Qt::FindDirectChildrenOnly);
        const QList<QPointer<TKolmButton>> siblings(found.begin(), found.end());
        for (const QPointer<TKolmButton> &sibling : siblings) {
            if (sibling)
                sibling->CMButtonPressed(FGroupIndex, this);
        }
    }
    update();
}

// A button unchecks itself only when it is in the same group, is not the sender, and both it and
// the sender are checked. Checking one button therefore clears the others.
void TKolmButton::CMButtonPressed(int groupIndex, TKolmButton *sender)
{
    // The group travels as an unsigned number: a negative group never matches.
    const bool sameGroup = qint64(FGroupIndex) == qint64(quint32(groupIndex));
    if (sameGroup && sender != this && sender->FChecked && FChecked)
        SetIsChecked(false);
    update();
}

void TKolmButton::SetIRAutoSize()
{
    // Auto-size ignores the sizeHint minimum and uses the content size alone.
    if (FAutoSize)
        resize(ButtonAutoSize(glyphSize(), captionSize(), FLay, FSpacing));
    update();
}

bool TKolmButton::hasGlyph() const
{
    return FImages && FImageIndex >= 0;
}

std::optional<QSize> TKolmButton::glyphSize() const
{
    if (!hasGlyph())
        return std::nullopt;
    return QSize(FImages->width(), FImages->height());
}

QSize TKolmButton::captionSize() const
{
    return TextExtent(font(), FCaption, DT_SINGLELINE);
}

// Without theming the base class paints. Otherwise FMouseLoc is rewritten here before drawing:
// focus shows hover, a checked state overrides the rest, and disabled shows none.
void TKolmButton::paintEvent(QPaintEvent *event)
{
    if (!FThemed) {
        forms::Button::paintEvent(event);
        return;
    }
    guarded(this, [&] {
        QPainter canvas(this);
        QRect R = rect();
        if (FShowFocus && hasFocus() && FMouseLoc != mlDown && !FMouseDown)
            FMouseLoc = mlOver;
        if (FChecked)
            FMouseLoc = FMouseOver ? mlCheckedHot : mlChecked;
        else if (!isEnabled())
            FMouseLoc = mlNone;
        TTBXItemInfo ii;
        SetItemInfo(stateName(FMouseLoc), ii);
        ii.Enabled = isEnabled();

        paintBackground(canvas, R);
        if (FFramed) {
            // Unless pressed, the frame grows one pixel on every side, so the pressed frame is the
            // smaller one.
            if (FMouseLoc != mlDown)
                R.adjust(-1, -1, 1, 1);
            CurrentTheme().PaintFrame(canvas, R, ii);
        }
        CurrentTheme().PaintButton(canvas, R, ii);
        DrawImage(canvas, ii);
    });
}

// At 8 bits or fewer the theme's toolbar background replaces the gradient. Otherwise the classic
// style gets its own colour pair.
void TKolmButton::paintBackground(QPainter &canvas, const QRect &R)
{
    if (ScreenColorDepth() < 9) {
        const TColor viewColor = CurrentTheme().GetViewColor(theme::ToolbarViewType);
        CurrentTheme().PaintBackgnd(canvas, R, R, R, viewColor, false, theme::ToolbarViewType);
    } else if (visualStylesEnabled()) {
        FillGradient(canvas, R, StyledGradientBottom, clWhite, tGTopBottom);
    } else {
        FillGradient(canvas, R, clBtnFace, ClassicGradientTop, tGTopBottom);
    }
}

// A prefixed caption takes its own drawing path and returns. Otherwise the caption is centred only
// when no ellipsis is set.
void TKolmButton::DrawImage(QPainter &canvas, const TTBXItemInfo &ii)
{
    const GlyphCaptionRects rects =
        ButtonContentRects(size(), glyphSize(), captionSize(), FLay, FSpacing);
    if (hasGlyph())
        CurrentTheme().PaintImage(canvas, rects.glyph, ii, FImages, FImageIndex);
    canvas.setBrush(Qt::NoBrush);
    if (const auto prefixed = SplitPrefixedCaption(FCaption)) {
        drawPrefixedCaption(canvas, ii, rects.caption, prefixed->first, prefixed->second);
        return;
    }
    const TColor textColor = CurrentTheme().GetItemTextColor(ii);
    setFontColor(*this, textColor);
    canvas.setFont(font());
    canvas.setPen(toQColor(textColor));
    QRect TR = rects.caption;
    const unsigned centred = FEllipsis == esNone ? unsigned(DT_CENTER) : 0u;
    DrawText(canvas, FCaption, TR,
             DT_SINGLELINE | DT_VCENTER | centred | ellipsisFormat(FEllipsis));
}

// The prefix is blue while enabled. Both widths F and G are measured in the prefix font, minus 2,
// and they set where the rest starts.
void TKolmButton::drawPrefixedCaption(QPainter &canvas, const TTBXItemInfo &ii, const QRect &TR,
                                      const QString &prefix, const QString &rest)
{
    const unsigned format = DT_SINGLELINE | DT_VCENTER | ellipsisFormat(FEllipsis);
    canvas.setFont(prefixFont());
    canvas.setPen(toQColor(isEnabled() ? clBlue : CurrentTheme().GetItemTextColor(ii)));
    const int F = TextExtent(canvas.font(), prefix, DT_SINGLELINE).width() - 2;
    const int G = TextExtent(canvas.font(), rest, DT_SINGLELINE).width() - 2;
    auto [PR, AR] = PrefixedCaptionRects(TR, F, G, FCenterText);
    DrawText(canvas, prefix, PR, format);
    const TColor textColor = CurrentTheme().GetItemTextColor(ii);
    setFontColor(*this, textColor);
    canvas.setFont(font());
    canvas.setPen(toQColor(textColor));
    DrawText(canvas, rest, AR, format);
}
