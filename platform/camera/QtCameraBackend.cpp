/*
 * Implements the camera backend on Qt Multimedia. devices() stores the current device list,
 * start() builds a camera for one entry and attaches it to a capture session made once with the
 * given video output, stop() stops, detaches and destroys the camera, and grabFrame() reads the
 * session's video sink. start() refuses every device index until devices() has filled the list.
 */
#include "platform/camera/QtCameraBackend.h"

#include "platform/forms/ExceptionRouting.h"

#include <QMediaDevices>
#include <QVideoFrame>
#include <QVideoSink>

namespace camera {

QtCameraBackend::QtCameraBackend(QObject *videoOutput) : m_videoOutput(videoOutput) {}

QtCameraBackend::~QtCameraBackend()
{
    // Releases any running camera when the backend goes away.
    stop();
}

QList<CameraDevice> QtCameraBackend::devices()
{
    // The indexes passed to start() refer to this stored list.
    m_devices = QMediaDevices::videoInputs();
    QList<CameraDevice> found;
    for (const QCameraDevice &device : m_devices) {
        CameraDevice entry{device.description(), {}};
        for (const QCameraFormat &format : device.videoFormats())
            entry.formats.append(format.resolution());
        found.append(entry);
    }
    return found;
}

void QtCameraBackend::start(int device, int format)
{
    stop();
    if (device < 0 || device >= m_devices.size())
        throw ECameraError(QStringLiteral("Die Kamera ist nicht mehr verfügbar."));
    m_camera = std::make_unique<QCamera>(m_devices[device]);
    const QList<QCameraFormat> formats = m_devices[device].videoFormats();
    // An out-of-range format index leaves the camera's own default format.
    if (format >= 0 && format < formats.size())
        m_camera->setCameraFormat(formats[format]);
    // Errors of the running camera arrive later; they go where every unhandled error goes.
    QObject::connect(m_camera.get(), &QCamera::errorOccurred, m_camera.get(),
                     [camera = m_camera.get()](QCamera::Error, const QString &text) {
                         forms::guarded(camera, [&] {
                             throw ECameraError(QStringLiteral("Kamerafehler: ") + text);
                         });
                     });
    // The session lives across starts; only the camera is swapped.
    if (!m_session) {
        m_session = std::make_unique<QMediaCaptureSession>();
        m_session->setVideoOutput(m_videoOutput);
    }
    m_session->setCamera(m_camera.get());
    m_camera->start();
}

void QtCameraBackend::stop()
{
    if (!m_camera)
        return;
    m_camera->stop();
    // The session lets go of the camera before the camera is freed.
    m_session->setCamera(nullptr);
    m_camera.reset();
}

QImage QtCameraBackend::grabFrame()
{
    // Before the first start there is no session, and the result is a null image.
    QVideoSink *sink = m_session ? m_session->videoSink() : nullptr;
    return sink ? sink->videoFrame().toImage() : QImage();
}

} // namespace camera
