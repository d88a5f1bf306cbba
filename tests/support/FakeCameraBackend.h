#pragma once

#include "platform/camera/CameraBackend.h"

#include <utility>
#include <vector>

// Cameras for tests, where there are none: the devices and the frame are set by the test, and
// every start and stop is recorded.
class FakeCameraBackend : public camera::CameraBackend
{
public:
    QList<camera::CameraDevice> cameras;
    QImage frame;

    std::vector<std::pair<int, int>> starts; // (device, format) of every start
    int stops = 0;
    bool running = false;
    int enumerations = 0;

    QList<camera::CameraDevice> devices() override
    {
        ++enumerations;
        return cameras;
    }
    void start(int device, int format) override
    {
        if (device < 0 || device >= cameras.size())
            throw camera::ECameraError(QStringLiteral("Die Kamera ist nicht mehr verfügbar."));
        starts.emplace_back(device, format);
        running = true;
    }
    void stop() override
    {
        ++stops;
        running = false;
    }
    QImage grabFrame() override { return running ? frame : QImage(); }
};
