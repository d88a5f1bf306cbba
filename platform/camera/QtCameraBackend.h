#pragma once

#include "platform/camera/CameraBackend.h"

#include <QCamera>
#include <QCameraDevice>
#include <QMediaCaptureSession>

#include <memory>

namespace camera {

// The webcams through Qt Multimedia; the preview goes to a video output such as a QVideoWidget.
class QtCameraBackend : public CameraBackend
{
public:
    explicit QtCameraBackend(QObject *videoOutput);
    ~QtCameraBackend() override;

    QList<CameraDevice> devices() override;
    void start(int device, int format) override;
    void stop() override;
    QImage grabFrame() override;

private:
    QList<QCameraDevice> m_devices;
    QMediaCaptureSession m_session;
    std::unique_ptr<QCamera> m_camera;
};

} // namespace camera
