#pragma once

#include "platform/camera/CameraBackend.h"

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

#include <vector>

// One webcam as the crop dialog lists it.
struct TKamera
{
    QString name;
    QList<QSize> VideoMediaTypes;
    // The format with the largest frames; -1 when none tells its size.
    int iIndexBesteQualitaet = -1;
};

// The crop dialog's webcam state: the cameras found, the one in use and whether its live preview
// is on. The dialog shows the preview and carries out what else switching it means.
class CropCamera
{
public:
    explicit CropCamera(camera::CameraBackend &backend);

    // Lists the cameras anew.
    void pGetKameras();
    const std::vector<TKamera> &slKameras() const { return m_cameras; }
    bool hasCameras() const { return !m_cameras.empty(); }
    int iKameraIndex() const { return m_index; }
    bool bKameraAktiv() const { return m_active; }

    // Switches the preview on or off; without cameras it is off and no camera is chosen.
    void setActive(bool bAktiv);
    // The next camera (after the last the first) and its preview.
    void nextCamera();
    // The current frame; the preview is off afterwards. Throws ECameraError without a frame.
    QImage takeSnapshot();

private:
    void startPreview();

    camera::CameraBackend &m_backend;
    std::vector<TKamera> m_cameras;
    int m_index = -1;
    bool m_active = false;
};
