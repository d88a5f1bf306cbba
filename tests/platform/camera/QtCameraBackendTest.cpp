#include "platform/camera/QtCameraBackend.h"

#include <QVideoSink>

#include <gtest/gtest.h>

TEST(QtCameraBackendTest, unknownDeviceIsRefusedAndNothingRunsBeforeAStart)
{
    QVideoSink output;
    camera::QtCameraBackend backend(&output);
    const int count = int(backend.devices().size());
    EXPECT_TRUE(backend.grabFrame().isNull());
    EXPECT_THROW(backend.start(count, 0), camera::ECameraError);
    EXPECT_THROW(backend.start(-1, 0), camera::ECameraError);
    backend.stop();
}
