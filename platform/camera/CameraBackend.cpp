/*
 * Picks the camera format with the largest frame area.
 */
#include "platform/camera/CameraBackend.h"

namespace camera {

int indexOfLargestFormat(const QList<QSize> &formats)
{
    int best = -1;
    qint64 largest = 0;
    for (int i = 0; i < formats.size(); ++i) {
        // Pixels are counted in 64 bits; invalid sizes are skipped, and between 640x480 and
        // 1280x720 the second wins with 921600 pixels.
        const qint64 pixels = qint64(formats[i].width()) * formats[i].height();
        if (formats[i].isValid() && pixels > largest) {
            largest = pixels;
            best = i;
        }
    }
    return best;
}

} // namespace camera
