#pragma once

#include "platform/core/Exception.h"

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

namespace camera {

ZMB_DECLARE_EXCEPTION(ECameraError, core::Exception);

// A video input device as the enumeration finds it: its friendly name and the frame sizes of
// its formats, in the order the device lists them.
struct CameraDevice
{
    QString name;
    QList<QSize> formats;
};

// Index of the format with the most pixels per frame, the first of equals; -1 when no format
// has any.
int indexOfLargestFormat(const QList<QSize> &formats);

// The webcams and one live preview at a time. The preview is shown in the video output the
// implementation was given; only one camera is in use at any time.
class CameraBackend
{
public:
    virtual ~CameraBackend() = default;

    // Enumerates the devices anew; indexes below refer to the last enumeration.
    virtual QList<CameraDevice> devices() = 0;
    // Starts the live preview of a device in one of its formats, stopping any other first.
    // Throws ECameraError when the device is gone.
    virtual void start(int device, int format) = 0;
    // Stops the preview and releases the camera; harmless when none runs.
    virtual void stop() = 0;
    // The frame the preview shows now; null when none has arrived yet.
    virtual QImage grabFrame() = 0;
};

} // namespace camera
