/*
 * Keeps the cameras the backend reports, the chosen index and the preview flag, and turns them
 * into start and stop calls on the backend; pGetKameras has to run before any camera is found.
 */
#include "controls/CropCamera.h"

CropCamera::CropCamera(camera::CameraBackend &backend) : m_backend(backend) {}

void CropCamera::pGetKameras()
{
    m_cameras.clear();
    for (const camera::CameraDevice &device : m_backend.devices())
        m_cameras.push_back(
            {device.name, device.formats, camera::indexOfLargestFormat(device.formats)});
    // An index still inside the new list stays, -1 included; one past its end falls back to the
    // first camera, or to -1 when none is left.
    if (m_index >= int(m_cameras.size()))
        m_index = m_cameras.empty() ? -1 : 0;
}

void CropCamera::setActive(bool bAktiv)
{
    if (m_cameras.empty()) {
        m_backend.stop();
        m_active = false;
        m_index = -1;
        return;
    }
    m_active = bAktiv;
    if (m_index == -1)
        m_index = 0;
    if (bAktiv)
        startPreview();
    else
        m_backend.stop();
}

void CropCamera::startPreview()
{
    if (m_index < 0)
        return;
    const int best = m_cameras[m_index].iIndexBesteQualitaet;
    // A best format of -1 (no size known) and one of 0 both start format 0.
    m_backend.start(m_index, best < 1 ? 0 : best);
}

void CropCamera::nextCamera()
{
    if (m_cameras.empty())
        return;
    // Wraps around: with three cameras, index 2 moves to 0.
    m_index = (m_index + 1) % int(m_cameras.size());
    startPreview();
}

QImage CropCamera::takeSnapshot()
{
    const QImage frame = m_backend.grabFrame();
    // The backend is stopped before the check, so the preview is off even when no frame came.
    m_backend.stop();
    if (frame.isNull())
        throw camera::ECameraError(QStringLiteral("Die Kamera hat noch kein Bild geliefert."));
    return frame;
}
