#pragma once

#include "platform/camera/CameraBackend.h"

#include <QCamera>
#include <QCameraDevice>
#include <QMediaCaptureSession>

#include <memory>

namespace camera {

// The webcams through Qt Multimedia; the preview goes to a video output such as a QVideoWidget.
// The capture session is made at the first start of a listed camera: making one builds the
// media pipeline, which on a machine without a camera fails with warnings on stderr.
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
    QObject *m_videoOutput;
    QList<QCameraDevice> m_devices;
    std::unique_ptr<QMediaCaptureSession> m_session;
    std::unique_ptr<QCamera> m_camera;
};

} // namespace camera
