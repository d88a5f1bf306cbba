#pragma once

#include <QVideoFrame>
#include <QVideoSink>
#include <QWidget>

namespace camera {

// Shows the frames of a live preview, fitted into the widget on black. Unlike QVideoWidget it
// paints like any widget, so buttons placed on it stay visible.
class VideoView : public QWidget
{
    Q_OBJECT
public:
    explicit VideoView(QWidget *parent = nullptr);

    QVideoSink *videoSink() { return &m_sink; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QVideoSink m_sink;
    QVideoFrame m_frame;
};

} // namespace camera
