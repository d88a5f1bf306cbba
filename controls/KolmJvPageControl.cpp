/*
 * Keeps the page's colour in a field and fills the whole page with it on every paint.
 */
#include "controls/KolmJvPageControl.h"

#include <QPainter>

using namespace forms;

TTabSheet::TTabSheet(QWidget *AOwner) : QWidget(AOwner)
{
    // paintEvent covers every pixel, so Qt need not erase the page first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setColor(clBtnFace);
}

void TTabSheet::setColor(TColor color)
{
    FColor = color;
    setBackgroundColor(*this, color);
    update();
}

void TTabSheet::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), toQColor(FColor));
}
