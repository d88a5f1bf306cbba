/*
 * Paints the styled panel: first the plain panel, then, when Themed, the theme's frame,
 * background, dock and button over the whole area. With ThemeBackground a second layer one pixel
 * inside repeats them and carries the centred caption, and Framed adds a gray ring. The panel
 * registers for theme notifications in its constructor and unregisters in its destructor, repaints
 * on a theme change and when it is enabled or disabled, and every property setter repaints.
 */
#include "controls/KolmPanel.h"

#include "controls/KolmTheming.h"
#include "platform/forms/ExceptionRouting.h"
#include "platform/forms/TextDrawing.h"
#include "platform/theme/ThemeChangeHub.h"

#include <QPainter>

using namespace forms;
using theme::CurrentTheme;

TKolmPanel::TKolmPanel(QWidget *AOwner) : forms::Panel(AOwner)
{
    theme::AddThemeNotification(this);
    setFocusPolicy(Qt::NoFocus);
}

TKolmPanel::~TKolmPanel()
{
    // Undoes the registration made in the constructor.
    theme::RemoveThemeNotification(this);
}

void TKolmPanel::setThemeBackground(bool value)
{
    FThemeBack = value;
    update();
}

void TKolmPanel::setThemed(bool value)
{
    FThemed = value;
    update();
}

void TKolmPanel::setFramed(bool value)
{
    FFramed = value;
    update();
}

bool TKolmPanel::event(QEvent *event)
{
    // Theme-change events are consumed here whatever their code; only ThemeChanged repaints.
    if (event->type() != theme::ThemeChangeEvent::eventType())
        return forms::Panel::event(event);
    if (static_cast<theme::ThemeChangeEvent *>(event)->code() == theme::ThemeChanged)
        update();
    return true;
}

void TKolmPanel::changeEvent(QEvent *event)
{
    forms::Panel::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        update();
}

void TKolmPanel::paintEvent(QPaintEvent *event)
{
    // The plain panel paints first, so the theme layers end up over it.
    forms::Panel::paintEvent(event);
    if (!FThemed)
        return;
    // An exception from theme painting goes through guarded instead of leaving paintEvent.
    guarded(this, [this] {
        QPainter canvas(this);
        paintThemed(canvas);
    });
}

void TKolmPanel::paintThemed(QPainter &canvas)
{
    theme::Theme &theme = CurrentTheme();
    QRect R = rect();
    theme::TTBXItemInfo ii = StyledItemInfo(QStringLiteral("normal"));
    ii.Enabled = isEnabled();
    theme.PaintFrame(canvas, R, ii);
    theme.PaintBackgnd(canvas, R, R, R, Color(), false, theme::ToolbarViewType);
    theme.PaintDock(canvas, R, R, theme::DockTop);
    theme.PaintButton(canvas, R, ii);
    if (FThemeBack) {
        // The inner layer is one pixel smaller on each side: on a 100x40 panel R becomes (1,1)
        // sized 98x38.
        R.adjust(1, 1, -1, -1);
        theme.PaintDock(canvas, R, R, theme::DockTop);
        theme.PaintButton(canvas, R, ii);
        canvas.setBrush(Qt::NoBrush);
        canvas.setFont(font());
        theme.PaintBackgnd(canvas, R, R, R, Color(), false, theme::ToolbarViewType);
        canvas.setPen(palette().color(QPalette::WindowText));
        QRect text = R;
        DrawText(canvas, Caption(), text, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    }
    if (FFramed) {
        // The ring just outside R: the panel's outermost pixels with ThemeBackground, outside
        // the panel without it.
        canvas.setPen(toQColor(clGray));
        canvas.setBrush(Qt::NoBrush);
        // On a 100x40 panel with ThemeBackground this draws (0,0) sized 99x39, whose outline
        // reaches column 99, the last one, since a one-pixel outline covers one pixel past the
        // width.
        canvas.drawRect(R.adjusted(-1, -1, 0, 0));
    }
}
