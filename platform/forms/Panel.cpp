/*
 * Paints a panel as a rectangle filled with its colour, with a white top and left edge and a
 * shadow-coloured bottom and right edge, then its caption centred on one line in the palette's
 * text colour; each setter stores its value and asks for a repaint.
 */
#include "platform/forms/Panel.h"

#include "platform/forms/TextDrawing.h"

#include <QPainter>

namespace forms {

Panel::Panel(QWidget *parent) : QWidget(parent)
{
    setColor(clBtnFace);
}

void Panel::setCaption(const QString &caption)
{
    m_caption = caption;
    update();
}

void Panel::setColor(TColor color)
{
    m_color = color;
    setBackgroundColor(*this, color);
    update();
}

void Panel::paintEvent(QPaintEvent *)
{
    QPainter canvas(this);
    const QRect client = rect();
    canvas.fillRect(client, toQColor(m_color));
    canvas.setPen(toQColor(clWhite));
    canvas.drawLine(client.topLeft(), client.topRight());
    canvas.drawLine(client.topLeft(), client.bottomLeft());
    canvas.setPen(toQColor(clBtnShadow));
    canvas.drawLine(client.bottomLeft(), client.bottomRight());
    canvas.drawLine(client.topRight(), client.bottomRight());
    canvas.setPen(palette().color(QPalette::WindowText));
    QRect text = client;
    // DrawText takes the rectangle by reference, so a copy is passed and client stays as it is.
    DrawText(canvas, m_caption, text, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
}

} // namespace forms
