/*
 * Implements the themed check box base. Each property setter stores its value and repaints, and
 * setMargins also asks for a new layout. The button's clicked signal leads through guarded into
 * the virtual Click, which toggles the state and then emits OnClick. setState emits OnChange only
 * when the state really changes. Layout helpers reserve the glyph on one side of the caption and
 * derive the size hint and focus rectangle from single-line text. The box registers with the theme
 * notifications in its constructor and unregisters in its destructor; a theme change only repaints
 * it.
 */
#include "platform/theme/CheckBox.h"

#include "platform/forms/ExceptionRouting.h"
#include "platform/forms/TextDrawing.h"
#include "platform/theme/ThemeChangeHub.h"

#include <QPainter>

using namespace forms;

namespace theme {

namespace {

constexpr int TextMargin = 2;
constexpr int GlyphGap = 6;

} // namespace

CheckBox::CheckBox(QWidget *parent) : QAbstractButton(parent)
{
    AddThemeNotification(this);
    setFocusPolicy(Qt::StrongFocus);
    // Click is virtual, so a subclass that overrides it receives every click the button emits.
    connect(this, &QAbstractButton::clicked, this, [this] { guarded(this, [this] { Click(); }); });
}

CheckBox::~CheckBox()
{
    RemoveThemeNotification(this);
}

void CheckBox::setState(TCheckBoxState state)
{
    // Setting the current state again does nothing: no repaint and no OnChange, so
    // setChecked(true) on a checked box is silent.
    if (m_state == state)
        return;
    m_state = state;
    update();
    emit OnChange();
}

void CheckBox::setAlignment(TAlignment alignment)
{
    m_alignment = alignment;
    update();
}

void CheckBox::setWrapping(TTextWrapping wrapping)
{
    m_wrapping = wrapping;
    update();
}

void CheckBox::setShowAccelChar(bool show)
{
    m_showAccelChar = show;
    update();
}

void CheckBox::setMargins(const QMargins &margins)
{
    m_margins = margins;
    updateGeometry();
    update();
}

void CheckBox::Click()
{
    Toggle();
    emit OnClick();
}

void CheckBox::Toggle()
{
    // Only cbChecked turns to unchecked; cbGrayed and cbUnchecked both become cbChecked.
    setState(m_state == cbChecked ? cbUnchecked : cbChecked);
}

QSize CheckBox::sizeHint() const
{
    // Example: a 60×15 caption, left-aligned, with zero m_margins, has text margins 21 left and 2
    // on the other sides, which gives 60+21+2 = 83 wide and max(15,13)+4 = 19 high.
    const QSize text = TextExtent(font(), this->text(), DT_SINGLELINE);
    const QMargins margins = GetTextMargins() + m_margins;
    return QSize(text.width() + margins.left() + margins.right(),
                 std::max(text.height(), GetGlyphSize()) + margins.top() + margins.bottom());
}

bool CheckBox::event(QEvent *event)
{
    // Only the theme change event is taken here; all other events keep the button's normal
    // handling.
    if (event->type() != ThemeChangeEvent::eventType())
        return QAbstractButton::event(event);
    update();
    return true;
}

QRect CheckBox::GetFocusRect(const QRect &R) const
{
    const QMargins margins = GetTextMargins();
    const QRect area = R.marginsRemoved(margins);
    const QSize text = TextExtent(font(), this->text(), DT_SINGLELINE);
    // A caption wider than the area is clipped to the area's width.
    const int width = std::min(text.width(), area.width());
    // Any alignment other than left or centre puts the caption at the right. With area.right() 99
    // and width 40, left is 60, because right() is inclusive.
    const int left = m_alignment == taLeftJustify ? area.left()
                     : m_alignment == taCenter    ? area.left() + (area.width() - width) / 2
                                                  : area.right() + 1 - width;
    const int top = area.top() + (area.height() - text.height()) / 2;
    // Widened by one pixel on each side, so the focus line does not touch the glyphs.
    return QRect(left, top, width, text.height()).adjusted(-1, 0, 1, 0);
}

QMargins CheckBox::GetTextMargins() const
{
    QMargins margins(TextMargin, TextMargin, TextMargin, TextMargin);
    // Left-aligned gives a left margin of 2+13+6 = 21; any other alignment moves those 21 pixels
    // to the right side.
    if (m_alignment == taLeftJustify)
        margins.setLeft(margins.left() + GetGlyphSize() + GlyphGap);
    else
        margins.setRight(margins.right() + GetGlyphSize() + GlyphGap);
    return margins;
}

int CheckBox::DoDrawText(QPainter &canvas, QRect &R, unsigned flags) const
{
    canvas.setFont(font());
    // Disabled boxes draw their caption with the Disabled palette group's window text colour.
    canvas.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    return DrawText(canvas, text(), R, flags);
}

} // namespace theme
