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

// No capture pipeline is built before a listed camera starts: without a camera, building one
// fails and the media framework complains on stderr.
TEST(QtCameraBackendTest, withoutAStartedCameraNoPipelineIsBuilt)
{
    QVideoSink output;
    testing::internal::CaptureStderr();
    {
        camera::QtCameraBackend backend(&output);
        const int count = int(backend.devices().size());
        EXPECT_THROW(backend.start(count, 0), camera::ECameraError);
        EXPECT_TRUE(backend.grabFrame().isNull());
        backend.stop();
    }
    const std::string complaints = testing::internal::GetCapturedStderr();
    EXPECT_EQ(complaints.find("CRITICAL"), std::string::npos) << complaints;
}
