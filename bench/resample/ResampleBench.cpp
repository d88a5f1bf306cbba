// Fits a 4000 x 3000 photo into 315 x 236 (314 x 236 keeping the aspect) with our Lanczos3
// resampler, ImageMagick's Lanczos filter and libvips' lanczos3 kernel, on the same pixels in
// the same run, and prints the times and how far our result lies from ImageMagick's.
#include "platform/graphics/Lanczos3.h"

#include <Magick++.h>
#include <vips/vips.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QRadialGradient>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <vector>

namespace {

// medianMilliseconds sorts the kRuns times and takes index kRuns / 2, which is the 5th of 9.
constexpr int kRuns = 9;
// 314 x 236 is the largest 4:3 size inside 315 x 236: 236 * 4 / 3 = 314.67, which is cut to 314.
const QSize kTarget(314, 236);

// A synthetic but photo-like picture: soft gradients, overlapping shapes with hard and soft
// edges, thin lines and sensor-like noise, passed once through JPEG.
QImage makePhoto()
{
    QImage photo(4000, 3000, QImage::Format_RGB32);
    QPainter painter(&photo);
    // The colour jumps between stops 0.55 and 0.56, which gives a horizon edge between rows 1650
    // and 1680.
    QLinearGradient sky(0, 0, 0, 3000);
    sky.setColorAt(0, QColor(70, 130, 200));
    sky.setColorAt(0.55, QColor(220, 230, 240));
    sky.setColorAt(0.56, QColor(90, 120, 60));
    sky.setColorAt(1, QColor(40, 60, 30));
    painter.fillRect(photo.rect(), sky);
    painter.setRenderHint(QPainter::Antialiasing);
    // A fixed seed makes every run draw the same picture.
    std::mt19937 random(4711);
    // Each call draws a uniform integer in [low, high], both ends included, from the one shared
    // generator.
    auto between = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    // The outer alpha is between(0, 1) * 255, so each of the 400 ellipses either fades to
    // transparent (soft edge) or ends opaque (hard edge). Ellipse height is 0.7 of the radius.
    for (int i = 0; i < 400; ++i) {
        QRadialGradient shade(between(0, 4000), between(0, 3000), between(20, 400));
        shade.setColorAt(0, QColor(between(0, 255), between(0, 255), between(0, 255)));
        shade.setColorAt(
            1, QColor(between(0, 255), between(0, 255), between(0, 255), between(0, 1) * 255));
        painter.setBrush(shade);
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(shade.center(), shade.radius(), shade.radius() * 0.7);
    }
    painter.setPen(QPen(QColor(30, 30, 30), 2));
    for (int x = 200; x < 1800; x += 7)
        painter.drawLine(x, 2000, x + 40, 2900);
    painter.end();
    for (int y = 0; y < photo.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(photo.scanLine(y));
        for (int x = 0; x < photo.width(); ++x) {
            // One offset applies to all three channels of a pixel, clamped to the byte range. A
            // red value of 252 with n = 6 becomes 255.
            const int n = between(-6, 6);
            auto add = [n](int v) { return std::clamp(v + n, 0, 255); };
            line[x] = qRgb(add(qRed(line[x])), add(qGreen(line[x])), add(qBlue(line[x])));
        }
    }
    // A round trip through JPEG at quality 92 adds compression artefacts, as in a camera file. The
    // result is read back as RGB32.
    QBuffer jpeg;
    jpeg.open(QIODevice::ReadWrite);
    QImageWriter writer(&jpeg, "jpeg");
    writer.setQuality(92);
    writer.write(photo);
    jpeg.seek(0);
    return QImageReader(&jpeg, "jpeg").read().convertToFormat(QImage::Format_RGB32);
}

double medianMilliseconds(const std::function<void()> &work)
{
    std::vector<double> times;
    for (int i = 0; i < kRuns; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        const auto end = std::chrono::steady_clock::now();
        times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Packed 8-bit RGB, the common ground of all three results.
using Rgb = std::vector<unsigned char>;

// Rows are read top to bottom, three bytes per pixel, with alpha dropped. A 314 x 236 image gives
// 222312 bytes.
Rgb rgbOf(const QImage &image)
{
    Rgb rgb;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            rgb.insert(rgb.end(), {uchar(qRed(p)), uchar(qGreen(p)), uchar(qBlue(p))});
        }
    return rgb;
}

// Gives the average absolute difference per byte, or -1 when the buffers differ in size, as
// results of different sizes would.
double meanDifference(const Rgb &a, const Rgb &b)
{
    if (a.size() != b.size())
        return -1;
    double total = 0;
    for (size_t i = 0; i < a.size(); ++i)
        total += std::abs(int(a[i]) - int(b[i]));
    return total / double(a.size());
}

struct Measured
{
    double milliseconds;
    Rgb result;
};

Measured ours(const QImage &photo)
{
    QImage out;
    // out is replaced on every run; only the last result is converted.
    const double ms = medianMilliseconds([&] { out = graphics::resampleLanczos3(photo, kTarget); });
    return {ms, rgbOf(out)};
}

Measured imageMagick(const Rgb &photo, int threads)
{
    // The thread limit is set before the source is built and the runs start.
    MagickCore::SetMagickResourceLimit(MagickCore::ThreadResource, threads);
    Magick::Image source(4000, 3000, "RGB", Magick::CharPixel, photo.data());
    Magick::Image out;
    const double ms = medianMilliseconds([&] {
        MagickCore::ExceptionInfo *exception = MagickCore::AcquireExceptionInfo();
        // Each run makes a fresh exception record and frees it after ResizeImage, with blur 1.0
        // and the Lanczos filter.
        out = Magick::Image(MagickCore::ResizeImage(source.constImage(), kTarget.width(),
                                                    kTarget.height(), MagickCore::LanczosFilter,
                                                    1.0, exception));
        MagickCore::DestroyExceptionInfo(exception);
    });
    // The buffer is sized for the target, 314 * 236 * 3 bytes, and filled from the last run's
    // output.
    Rgb rgb(size_t(kTarget.width()) * kTarget.height() * 3);
    out.write(0, 0, kTarget.width(), kTarget.height(), "RGB", Magick::CharPixel, rgb.data());
    return {ms, rgb};
}

Measured vips(const Rgb &photo)
{
    // libvips wraps this memory rather than copying it, so photo must outlive source.
    VipsImage *source =
        vips_image_new_from_memory(photo.data(), photo.size(), 4000, 3000, 3, VIPS_FORMAT_UCHAR);
    Rgb rgb;
    const double ms = medianMilliseconds([&] {
        VipsImage *out = nullptr;
        // The shrink factors are 4000 / 314 ≈ 12.739 and 3000 / 236 ≈ 12.712. A failure prints the
        // libvips error and ends the process.
        if (vips_reduce(source, &out, 4000.0 / kTarget.width(), 3000.0 / kTarget.height(), "kernel",
                        VIPS_KERNEL_LANCZOS3, nullptr)) {
            std::fprintf(stderr, "vips: %s\n", vips_error_buffer());
            std::exit(1);
        }
        size_t length = 0;
        // The pixels are copied out of the memory libvips returns, and that memory is then freed
        // with g_free.
        auto *bytes = static_cast<unsigned char *>(vips_image_write_to_memory(out, &length));
        rgb.assign(bytes, bytes + length);
        g_free(bytes);
        g_object_unref(out);
    });
    g_object_unref(source);
    return {ms, rgb};
}

} // namespace

int main(int argc, char **argv)
{
    // This must be set before QGuiApplication is built, so it needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    Magick::InitializeMagick(argv[0]);
    // A nonzero VIPS_INIT result means libvips could not start.
    if (VIPS_INIT(argv[0]))
        return 1;
    // One thread and no operation cache, so every run recomputes instead of reusing a cached
    // result.
    vips_concurrency_set(1);
    vips_cache_set_max(0);

    // A picture given on the command line is stretched to 4000 x 3000 whatever its aspect.
    const QImage photo = argc > 1 ? QImageReader(QString::fromLocal8Bit(argv[1]))
                                        .read()
                                        .scaled(4000, 3000)
                                        .convertToFormat(QImage::Format_RGB32)
                                  : makePhoto();
    const Rgb photoRgb = rgbOf(photo);

    const Measured our = ours(photo);
    // ImageMagick only lowers its thread limit, so the many-thread run goes first.
    const Measured magickAll = imageMagick(photoRgb, std::max(1, QThread::idealThreadCount()));
    // The single-thread ImageMagick result is the reference for both differences printed at the
    // end.
    const Measured magickOne = imageMagick(photoRgb, 1);
    const Measured lib = vips(photoRgb);

    std::printf("4000 x 3000 -> %d x %d, median of %d runs\n", kTarget.width(), kTarget.height(),
                kRuns);
    std::printf("  ours (Lanczos3, 1 thread)             %8.1f ms\n", our.milliseconds);
    // A ratio below 1 means ours is faster: 40 ms against 80 ms prints 0.50.
    std::printf("  ImageMagick Lanczos, 1 thread         %8.1f ms   ours/IM   %.2f\n",
                magickOne.milliseconds, our.milliseconds / magickOne.milliseconds);
    std::printf("  ImageMagick Lanczos, %d threads        %8.1f ms   ours/IM   %.2f\n",
                QThread::idealThreadCount(), magickAll.milliseconds,
                our.milliseconds / magickAll.milliseconds);
    std::printf("  libvips reduce lanczos3, 1 thread     %8.1f ms   ours/vips %.2f\n",
                lib.milliseconds, our.milliseconds / lib.milliseconds);
    std::printf("mean absolute difference to ImageMagick per channel (0-255):\n");
    std::printf("  ours %.3f   libvips %.3f\n", meanDifference(our.result, magickOne.result),
                meanDifference(lib.result, magickOne.result));
    return 0;
}
