/*
 * Keeps the latest frame the sink delivers and repaints the widget with it, scaled to fit and
 * centered on black.
 */
#include "platform/camera/VideoView.h"

#include <QPainter>

namespace camera {

VideoView::VideoView(QWidget *parent) : QWidget(parent)
{
    // The paint event fills the whole rectangle itself, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(&m_sink, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame &frame) {
        m_frame = frame;
        update();
    });
}

void VideoView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    const QImage picture = m_frame.toImage();
    if (picture.isNull())
        return;
    // A 640x480 frame in an 800x400 widget becomes 533x400, which is then centered horizontally.
    QRect target(QPoint(0, 0), picture.size().scaled(size(), Qt::KeepAspectRatio));
    target.moveCenter(rect().center());
    painter.drawImage(target, picture);
}

} // namespace camera
