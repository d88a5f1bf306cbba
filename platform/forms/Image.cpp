/*
 * Paints the stored picture at the origin or centred on the widget; each setter stores its value
 * and schedules a repaint.
 */
#include "platform/forms/Image.h"

#include <QPainter>

namespace forms {

Image::Image(QWidget *parent) : QWidget(parent) {}

void Image::setPicture(const QImage &picture)
{
    m_picture = picture;
    update();
}

void Image::setCenter(bool center)
{
    m_center = center;
    update();
}

void Image::paintEvent(QPaintEvent *)
{
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    // A picture larger than the widget gives negative offsets, so centring crops it evenly on both
    // sides.
    const QPoint at =
        m_center ? QPoint((width() - m_picture.width()) / 2, (height() - m_picture.height()) / 2)
                 : QPoint(0, 0);
    painter.drawImage(at, m_picture);
}

} // namespace forms
