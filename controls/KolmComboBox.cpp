/*
 * Draws and drives a themed combo box with a read-only mode, a frame colour for the modified
 * state, and colours chosen by state. A proxy style holds the edit part inside the frame ring and
 * the drop-down button in the right strip, and keepFrameMargin installs it only while themed.
 * Mouse, focus and drop-down handlers set FMouseLoc and call ApplyColor with the event that caused
 * the change. WMNCPaint paints the ring and strip with the colours SetItemInfo chooses. Read-only
 * blocks keys, typed characters, the wheel, presses and the list, and Change then leaves the
 * modified flag alone.
 */
#include "controls/KolmComboBox.h"

#include "controls/KolmTheming.h"
#include "platform/forms/ApplicationState.h"
#include "platform/forms/Font.h"
#include "platform/forms/Rect.h"
#include "platform/theme/ThemeChangeHub.h"

#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionComplex>

using forms::Rect;
using forms::TColor;
using theme::CurrentTheme;
using theme::TTBXEditInfo;
using theme::TTBXItemInfo;

namespace {

// The width of the drop-down button: that of a scroll bar's arrow.
int ScrollArrowWidth()
{
    return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

// Keeps the edit part and the drop-down button inside the styled frame: the edit part within
// the ring, the button in the strip on the right that the ring takes in.
class FrameGeometryStyle : public QProxyStyle
{
public:
    // The frame width comes from a callback, so every layout reads the current FrameWidth.
    explicit FrameGeometryStyle(std::function<int()> frameWidth)
        : m_frameWidth(std::move(frameWidth))
    {}

    // For W 120, H 24, an arrow width of 16 and b 2: the arrow spans x 104 to 120 over the full
    // height, and the edit field spans x 2 to 102 and y 2 to 22.
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl part,
                         const QWidget *widget) const override
    {
        if (control != CC_ComboBox || (part != SC_ComboBoxEditField && part != SC_ComboBoxArrow))
            return QProxyStyle::subControlRect(control, option, part, widget);
        const QRect R = option->rect;
        const int W = R.width();
        const int H = R.height();
        const int arrow = ScrollArrowWidth();
        const int b = m_frameWidth();
        return part == SC_ComboBoxArrow ? Rect(W - arrow, 0, W, H)
                                        : Rect(b, b, W - arrow - b, H - b);
    }

private:
    std::function<int()> m_frameWidth;
};

} // namespace

TKolmComboBox::TKolmComboBox(QWidget *AOwner) : TKolmEditFamilyMember(AOwner, TEditMember::ComboBox)
{
    theme::AddThemeNotification(this);
    resize(width(), 24);
    // The proxy is parented to the combo box so it is deleted with it, because setStyle does not
    // take ownership.
    FFrameGeometry = new FrameGeometryStyle([this] { return FrameWidth(); });
    FFrameGeometry->setParent(this);
    setFont(forms::ControlFont(QStringLiteral("MS Sans Serif"), 10, true));
    forms::setFontColor(*this, forms::clWindowText);
    keepFrameMargin();
}

TKolmComboBox::~TKolmComboBox()
{
    theme::RemoveThemeNotification(this);
}

void TKolmComboBox::setBackColor(TColor value)
{
    FBackColor = value;
    update();
}

void TKolmComboBox::setThemedSelect(bool value)
{
    FThemedSelect = value;
    update();
}

void TKolmComboBox::setCoverBorder(bool value)
{
    FCoverBorder = value;
    keepFrameMargin();
    update();
}

void TKolmComboBox::setThemed(bool value)
{
    FThemed = value;
    keepFrameMargin();
    update();
}

// A line edit exists only while the box is editable. CMEnter applies the flag again on focus.
void TKolmComboBox::setReadOnly(bool value)
{
    FReadOnly = value;
    ApplyColor(TColorEvent::ReadOnlySet);
    if (QLineEdit *edit = lineEdit())
        edit->setReadOnly(value);
}

void TKolmComboBox::setModified(bool value)
{
    FModified = value;
    RPaint();
}

void TKolmComboBox::Clear()
{
    clear();
    FItems_ML.clear();
}

void TKolmComboBox::SetItemInfo(const QString &state, TTBXItemInfo &IInfo, TTBXEditInfo &EInfo)
{
    SetEditItemInfo(state, ScrollArrowWidth(), IInfo, EInfo);
    // Read-only takes priority over hover. All three frame colours follow the modified state.
    IInfo.BackColor = FReadOnly             ? Colors().ReadOnly
                      : FMouseLoc == mlOver ? Colors().Active
                                            : Colors().InActive;
    const TColor frameColor = ModifiedFrameColor(FModified, FModifiedColor);
    EInfo.FrameColor = frameColor;
    IInfo.FrameColor = frameColor;
    EInfo.RightBtnInfo.BackColor = frameColor;
}

// Returns false when read-only, or when DropDown moved the focus away from the box. The focus
// widget is compared before and after to detect this.
bool TKolmComboBox::CNDropDown()
{
    if (FReadOnly)
        return false;
    if (!Focused())
        RequestFocus();
    ApplyColor(TColorEvent::DropDown);
    update();
    const QWidget *focusBefore = QApplication::focusWidget();
    DropDown();
    // A handler that moved the focus away keeps the list closed.
    const bool focusMoved = QApplication::focusWidget() != focusBefore;
    if (focusMoved && !Focused()) {
        update();
        return false;
    }
    return true;
}

// The pressed look and colour apply even when read-only; only the list stays closed.
void TKolmComboBox::DropDown()
{
    if (FMouseLoc != mlDown) {
        FMouseLoc = mlDown;
        ApplyColor(TColorEvent::DropDown);
        update();
    }
    if (!FReadOnly)
        forms::ComboBox::DropDown();
}

void TKolmComboBox::CloseUp()
{
    forms::ComboBox::CloseUp();
    FMouseLoc = FMouseOver ? mlOver : mlNone;
    update();
}

void TKolmComboBox::CMEnter()
{
    forms::ComboBox::CMEnter();
    if (QLineEdit *edit = lineEdit())
        edit->setReadOnly(FReadOnly);
    ApplyColor(TColorEvent::FocusEnter);
}

void TKolmComboBox::CMExit()
{
    // In the background the exit only recolours: no correction, no exit event.
    if (!forms::ApplicationState::instance().isActive()) {
        ApplyColor(TColorEvent::FocusExitInactive);
        return;
    }
    ApplyColor(TColorEvent::FocusExit);
    if (!FReadOnly)
        correctTextCase();
    forms::ComboBox::CMExit();
}

// MatchFixedString compares without regard to case, so typed "berlin" becomes the item's spelling
// "Berlin" when such an item exists. Only an editable box is corrected.
void TKolmComboBox::correctTextCase()
{
    const int index = findText(currentText(), Qt::MatchFixedString);
    if (index >= 0 && isEditable())
        setEditText(itemText(index));
}

// FMouseOver is tracked even while the list is open or focused, so CloseUp and MouseUp later
// restore the right state.
void TKolmComboBox::CMMouseEnter()
{
    FMouseOver = true;
    if (DroppedDown() || Focused())
        return;
    FMouseLoc = mlOver;
    update();
}

void TKolmComboBox::CMMouseLeave()
{
    FMouseOver = false;
    if (DroppedDown() || Focused())
        return;
    FMouseLoc = mlNone;
    update();
}

void TKolmComboBox::CMEnabledChanged()
{
    forms::ComboBox::CMEnabledChanged();
    update();
}

void TKolmComboBox::MouseDown(Qt::MouseButton, Qt::KeyboardModifiers, QPoint)
{
    FMouseLoc = mlDown;
    update();
}

void TKolmComboBox::MouseUp(Qt::MouseButton, Qt::KeyboardModifiers, QPoint)
{
    if (DroppedDown() || Focused())
        return;
    FMouseLoc = FMouseOver ? mlOver : mlNone;
    update();
}

// Read-only turns the key into 0 before the base class sees it.
void TKolmComboBox::KeyDown(int &Key, Qt::KeyboardModifiers Shift)
{
    if (FReadOnly)
        Key = 0;
    forms::ComboBox::KeyDown(Key, Shift);
}

void TKolmComboBox::KeyPress(QChar &Key)
{
    if (FReadOnly) {
        Key = QChar();
        return;
    }
    forms::ComboBox::KeyPress(Key);
}

// Read-only edits neither mark the box modified nor reach the base Change.
void TKolmComboBox::Change()
{
    if (FReadOnly)
        return;
    setModified(true);
    forms::ComboBox::Change();
}

// The clip leaves out the edit area, so only the ring and the arrow strip are painted. With
// CoverBorder, the inside of the ring left of the arrow is filled with the control colour, one
// pixel in from the edge.
void TKolmComboBox::WMNCPaint()
{
    if (!FThemed)
        return;
    QPainter canvas(this);
    const QRect R = rect();
    if (Focused() && FMouseLoc != mlDown)
        FMouseLoc = mlOver;
    if (!isEnabled())
        FMouseLoc = mlNone;
    const int b = FrameWidth();
    const int arrow = ScrollArrowWidth();
    canvas.setClipRegion(QRegion(R) - QRegion(Rect(b, b, R.width() - arrow - b, R.height() - b)));
    paintThemeFrame(canvas, R, ModifiedFrameColor(FModified, FModifiedColor));
    if (FCoverBorder)
        canvas.fillRect(R.adjusted(0, 0, -arrow, 0).adjusted(1, 1, -1, -1),
                        forms::toQColor(Color()));
}

void TKolmComboBox::paintThemeFrame(QPainter &canvas, const QRect &R, TColor frameColor)
{
    TTBXItemInfo IInfo;
    TTBXEditInfo EInfo;
    SetItemInfo(QStringLiteral("normal"), IInfo, EInfo);
    IInfo.Enabled = isEnabled();
    theme::Theme &theme = CurrentTheme();
    theme.PaintFrame(canvas, R, IInfo);
    theme.PaintBackgnd(canvas, R, R, R, frameColor, false, theme::ToolbarViewType);
    theme.PaintBackgnd(canvas, R, R, R, FBackColor, false, theme::ToolbarViewType);
    PaintDockThenBackground(theme, canvas, R, FBackColor);
    theme.PaintEditFrame(canvas, R, IInfo, EInfo);
}

// Every theme event is consumed here, but only a full theme change resets the state.
bool TKolmComboBox::event(QEvent *event)
{
    if (event->type() == theme::ThemeChangeEvent::eventType()) {
        if (static_cast<theme::ThemeChangeEvent *>(event)->code() == theme::ThemeChanged) {
            FMouseLoc = mlNone;
            update();
        }
        return true;
    }
    return forms::ComboBox::event(event);
}

void TKolmComboBox::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        forms::ComboBox::mousePressEvent(event);
        return;
    }
    // The colour change applies to every left press, read-only or not.
    forms::guarded(this, [this] { ApplyColor(TColorEvent::LeftButtonDown); });
    // Read-only, the press neither opens the list nor acts on the text.
    if (FReadOnly) {
        event->accept();
        return;
    }
    forms::ComboBox::mousePressEvent(event);
}

void TKolmComboBox::wheelEvent(QWheelEvent *event)
{
    if (FReadOnly) {
        // Ignored, the wheel event goes on to the parent instead of changing the selection.
        event->ignore();
        return;
    }
    forms::ComboBox::wheelEvent(event);
}

void TKolmComboBox::keepFrameMargin()
{
    // A style change lays the edit part out anew.
    setStyle(FThemed ? FFrameGeometry : nullptr);
}
