/*
 * Tests CropCamera's choice of camera and format against a fake backend that records each start as
 * a pair of camera index and format index, and whether a camera is running. The fixture fills the
 * fake's camera list and has the camera read it with pGetKameras; tests that change the list call
 * pGetKameras again so the camera sees the change.
 */
#include "controls/CropCamera.h"

#include "tests/support/FakeCameraBackend.h"

#include <gtest/gtest.h>

namespace {

using Starts = std::vector<std::pair<int, int>>;

struct CropCameraTest : ::testing::Test
{
    FakeCameraBackend backend;
    CropCamera kamera{backend};

    void withCameras(int count)
    {
        // Each fake camera offers 640 x 480 and then 1920 x 1080, so its largest format is index
        // 1, the second number of every expected start below.
        for (int i = 0; i < count; ++i)
            backend.cameras.append(
                {QStringLiteral("Kamera %1").arg(i), {QSize(640, 480), QSize(1920, 1080)}});
        kamera.pGetKameras();
    }
};

} // namespace

TEST(CameraFormatTest, largestFormatIsTheFirstWithTheMostPixels)
{
    // 1280 x 720 (921600 pixels) is at indexes 1 and 2, and the first of the two is taken; 800 x
    // 600 has fewer pixels.
    EXPECT_EQ(camera::indexOfLargestFormat(
                  {QSize(640, 480), QSize(1280, 720), QSize(1280, 720), QSize(800, 600)}),
              1);
    // Sizes without pixels count as no format, and so does an empty list: both give -1.
    EXPECT_EQ(camera::indexOfLargestFormat({QSize(0, 0), QSize()}), -1);
    EXPECT_EQ(camera::indexOfLargestFormat({}), -1);
}

TEST_F(CropCameraTest, withoutCamerasThePreviewStaysOff)
{
    kamera.pGetKameras();
    kamera.setActive(true);
    EXPECT_FALSE(kamera.bKameraAktiv());
    EXPECT_EQ(kamera.iKameraIndex(), -1);
    EXPECT_TRUE(backend.starts.empty());
    EXPECT_FALSE(backend.running);
    kamera.nextCamera();
    EXPECT_TRUE(backend.starts.empty());
}

TEST_F(CropCameraTest, oneCameraStartsInItsLargestFormatAndNextRestartsIt)
{
    withCameras(1);
    ASSERT_EQ(kamera.slKameras().size(), 1u);
    EXPECT_EQ(kamera.slKameras()[0].name, QStringLiteral("Kamera 0"));
    EXPECT_EQ(kamera.slKameras()[0].iIndexBesteQualitaet, 1);
    kamera.setActive(true);
    EXPECT_TRUE(kamera.bKameraAktiv());
    kamera.nextCamera();
    EXPECT_EQ(kamera.iKameraIndex(), 0);
    // With a single camera nextCamera starts the same camera again, so there are two identical
    // starts.
    EXPECT_EQ(backend.starts, (Starts{{0, 1}, {0, 1}}));
    kamera.setActive(false);
    EXPECT_FALSE(backend.running);
    EXPECT_EQ(kamera.iKameraIndex(), 0);
}

TEST_F(CropCameraTest, twoCamerasTakeTurns)
{
    withCameras(2);
    kamera.setActive(true);
    kamera.nextCamera();
    kamera.nextCamera();
    kamera.nextCamera();
    // The index wraps from the last camera back to the first.
    EXPECT_EQ(backend.starts, (Starts{{0, 1}, {1, 1}, {0, 1}, {1, 1}}));
}

TEST_F(CropCameraTest, cameraWithoutFrameSizesStartsWithItsFirstFormat)
{
    backend.cameras.append({QStringLiteral("Alt"), {QSize(), QSize()}});
    kamera.pGetKameras();
    // No format has pixels, so the best-quality index is -1 and the camera is started with format
    // 0.
    EXPECT_EQ(kamera.slKameras()[0].iIndexBesteQualitaet, -1);
    kamera.setActive(true);
    EXPECT_EQ(backend.starts, (Starts{{0, 0}}));
}

TEST_F(CropCameraTest, snapshotTakesTheFrameAndStopsTheCamera)
{
    withCameras(1);
    backend.frame = QImage(640, 480, QImage::Format_RGB32);
    backend.frame.fill(Qt::green);
    kamera.setActive(true);
    EXPECT_EQ(kamera.takeSnapshot(), backend.frame);
    EXPECT_FALSE(backend.running);
    EXPECT_THROW(kamera.takeSnapshot(), camera::ECameraError);
}

TEST_F(CropCameraTest, aCameraGoneFromTheListIsNotUsed)
{
    withCameras(2);
    kamera.setActive(true);
    kamera.nextCamera();
    backend.cameras.removeLast();
    kamera.pGetKameras();
    // Once the second camera is gone from the re-read list, the index comes back to 0.
    EXPECT_EQ(kamera.iKameraIndex(), 0);
}
