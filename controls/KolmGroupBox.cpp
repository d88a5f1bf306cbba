/*
 * Implements a group box that draws itself from the theme. The constructor registers for theme
 * notifications and the destructor unregisters, and each property setter stores its value and
 * schedules a repaint. Themed painting draws the optional theme background and the caption first.
 * It then clips to a ring outside the caption and the inside, and paints the theme frame,
 * background and button into that ring. Last come the gray lines and a strip in Color along the
 * top. When Themed is off, QGroupBox paints the box.
 */
#include "controls/KolmGroupBox.h"

#include "controls/KolmTheming.h"
#include "platform/forms/ExceptionRouting.h"
#include "platform/forms/Font.h"
#include "platform/forms/Rect.h"
#include "platform/forms/TextDrawing.h"
#include "platform/theme/ThemeChangeHub.h"

#include <QPainter>

using namespace forms;
using theme::CurrentTheme;
using theme::ToolbarViewType;

TKolmGroupBox::TKolmGroupBox(QWidget *AOwner) : QGroupBox(AOwner)
{
    // This registration must be paired with the one removed in the destructor.
    theme::AddThemeNotification(this);
    setAutoFillBackground(true);
    setColor(clBtnFace);
    setFont(ControlFont(QStringLiteral("Verdana"), 10, true));
    setFontColor(*this, clGray);
}

TKolmGroupBox::~TKolmGroupBox()
{
    theme::RemoveThemeNotification(this);
}

void TKolmGroupBox::setColor(TColor color)
{
    FColor = color;
    setBackgroundColor(*this, color);
    update();
}

void TKolmGroupBox::setThemed(bool value)
{
    FThemed = value;
    update();
}

void TKolmGroupBox::setLineRight(bool value)
{
    FlineRight = value;
    update();
}

void TKolmGroupBox::setLineBottom(bool value)
{
    FLineBottom = value;
    update();
}

void TKolmGroupBox::setThemedBackground(bool value)
{
    FThemeBack = value;
    update();
}

bool TKolmGroupBox::event(QEvent *event)
{
    // Theme change events are consumed whatever their code; only ThemeChanged causes a repaint.
    if (event->type() != theme::ThemeChangeEvent::eventType())
        return QGroupBox::event(event);
    if (static_cast<theme::ThemeChangeEvent *>(event)->code() == theme::ThemeChanged)
        update();
    return true;
}

void TKolmGroupBox::changeEvent(QEvent *event)
{
    QGroupBox::changeEvent(event);
    // The frame is painted with the enabled state, so enabling or disabling has to repaint.
    if (event->type() == QEvent::EnabledChange)
        update();
}

void TKolmGroupBox::paintEvent(QPaintEvent *event)
{
    if (!FThemed) {
        QGroupBox::paintEvent(event);
        return;
    }
    guarded(this, [this] {
        QPainter canvas(this);
        paintThemed(canvas);
    });
}

void TKolmGroupBox::paintThemed(QPainter &canvas)
{
    theme::Theme &theme = CurrentTheme();
    QRect R = rect();
    const int W = R.width(), H = R.height();
    canvas.setBrush(Qt::NoBrush);
    canvas.setFont(font());
    const QFontMetrics metrics(font());
    const int TH = metrics.height();
    // An empty title is measured as a space, so the caption area never has zero width.
    const int TW = metrics.horizontalAdvance(title().isEmpty() ? QStringLiteral(" ") : title());
    QRect CR = Rect(0, 0, TW, TH + 1);

    if (FThemeBack) {
        // With ThemedBackground on, the whole box gets the theme background before the caption is
        // drawn.
        theme.PaintBackgnd(canvas, R, R, R, theme.GetViewColor(ToolbarViewType), false,
                           ToolbarViewType);
        PaintDockThenBackground(theme, canvas, R, FColor);
    }
    theme::TTBXItemInfo ii = StyledItemInfo(QStringLiteral("normal"));
    // Frame and button are painted disabled when the widget is.
    ii.Enabled = isEnabled();
    canvas.setFont(font());
    canvas.setPen(palette().color(QPalette::WindowText));
    // The caption is drawn before the clip is set, so it is not cut out with the caption area.
    DrawText(canvas, title(), CR, DT_SINGLELINE);

    // Only a ring is left to paint: the caption and the inside are taken out.
    canvas.setClipRegion(QRegion(R) - QRegion(Rect(-2, 0, TW, TH + 1)) -
                         QRegion(Rect(1, TH / 2 + 1, W - 1, H - 1)));
    // The frame starts at half the text height, so its top line runs through the middle of the
    // caption.
    R.setTop(TH / 2);
    theme.PaintFrame(canvas, R, ii);
    theme.PaintBackgnd(canvas, R, R, R, theme.GetViewColor(ToolbarViewType), false,
                       ToolbarViewType);
    PaintDockThenBackground(theme, canvas, R, clBtnShadow);
    theme.PaintButton(canvas, R, ii);

    const QColor gray = toQColor(clGray);
    // The clip set above still applies to these lines and to the top strip.
    if (FLineBottom)
        canvas.fillRect(Rect(1, H - 1, W - 1, H), gray);
    if (FlineRight)
        canvas.fillRect(Rect(W - 1, TH / 2 + 2, W, H), gray);
    // Under the clip, the strip above the frame line is filled only outside the caption area.
    PaintParentBack(canvas, Rect(0, 0, W, TH / 2));
}

void TKolmGroupBox::PaintParentBack(QPainter &canvas, const QRect &R)
{
    // Drawn at the corner whatever the rectangle's position, as a bitmap of its size would be.
    canvas.fillRect(QRect(QPoint(0, 0), R.size()), toQColor(FColor));
}
