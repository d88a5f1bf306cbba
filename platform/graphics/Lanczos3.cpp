#include "platform/graphics/Lanczos3.h"

#include "platform/graphics/GraphicsErrors.h"
#include "platform/graphics/PictureMemory.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace graphics {
namespace {

constexpr double kRadius = 3.0;
constexpr int kChannels = 4;

double lanczos3(double x)
{
    x = std::abs(x);
    if (x < 1e-9)
        return 1.0;
    if (x >= kRadius)
        return 0.0;
    const double px = std::numbers::pi * x;
    return kRadius * std::sin(px) * std::sin(px / kRadius) / (px * px);
}

// Which source pixels make up each target pixel along one axis, and with what weights. When
// shrinking, the filter is widened by the scale so that every source pixel contributes.
struct Contributions
{
    int maxTaps = 0;
    std::vector<int> first;
    std::vector<int> count;
    std::vector<float> weights; // maxTaps per target pixel, normalised to a sum of 1
};

Contributions contributionsFor(int sourceSize, int targetSize)
{
    const double scale = double(sourceSize) / targetSize;
    const double stretch = std::max(scale, 1.0);
    const double support = kRadius * stretch;
    Contributions c;
    c.maxTaps = int(std::ceil(support)) * 2 + 1;
    c.first.resize(targetSize);
    c.count.resize(targetSize);
    c.weights.assign(size_t(targetSize) * c.maxTaps, 0.0f);
    std::vector<double> w(c.maxTaps);
    for (int t = 0; t < targetSize; ++t) {
        const double centre = (t + 0.5) * scale;
        const int first = std::max(int(centre - support + 0.5), 0);
        const int last = std::min(int(centre + support + 0.5), sourceSize);
        const int count = std::min(last - first, c.maxTaps);
        double sum = 0;
        for (int k = 0; k < count; ++k) {
            w[k] = lanczos3((first + k - centre + 0.5) / stretch);
            sum += w[k];
        }
        float *out = &c.weights[size_t(t) * c.maxTaps];
        for (int k = 0; k < count; ++k)
            out[k] = float(w[k] / sum);
        c.first[t] = first;
        c.count[t] = count;
    }
    return c;
}

// One row of the vertical pass: the weighted sum of `count` source rows, per byte. The taps are
// the inner loop so that a block of sums stays in registers while the rows stream past.
void sumRows(const uchar *const *rows, const float *weights, int count, int length, float *out)
{
    constexpr int kBlock = 64;
    int x = 0;
    for (; x + kBlock <= length; x += kBlock) {
        float sum[kBlock] = {};
        for (int k = 0; k < count; ++k) {
            const uchar *row = rows[k] + x;
            const float w = weights[k];
            for (int j = 0; j < kBlock; ++j)
                sum[j] += w * row[j];
        }
        std::copy(sum, sum + kBlock, out + x);
    }
    for (; x < length; ++x) {
        float sum = 0;
        for (int k = 0; k < count; ++k)
            sum += weights[k] * rows[k][x];
        out[x] = sum;
    }
}

uchar toByte(float value)
{
    return uchar(std::clamp(std::lround(value), 0L, 255L));
}

// One row of the horizontal pass, from the vertical pass's sums to pixels.
void sumColumns(const float *row, const Contributions &c, uchar *out, int targetWidth)
{
    for (int t = 0; t < targetWidth; ++t) {
        const float *weights = &c.weights[size_t(t) * c.maxTaps];
        const float *pixel = row + size_t(c.first[t]) * kChannels;
        float sum[kChannels] = {};
        for (int k = 0; k < c.count[t]; ++k)
            for (int ch = 0; ch < kChannels; ++ch)
                sum[ch] += weights[k] * pixel[k * kChannels + ch];
        for (int ch = 0; ch < kChannels; ++ch)
            out[t * kChannels + ch] = toByte(sum[ch]);
    }
}

QImage fourChannels(const QImage &source)
{
    const QImage::Format format =
        source.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    return source.format() == format ? source : source.convertToFormat(format);
}

} // namespace

QImage resampleLanczos3(const QImage &source, QSize target)
{
    if (source.isNull() || source.width() <= 0 || source.height() <= 0)
        throw EInvalidGraphic(QStringLiteral("Das Bild ist leer."));
    const QImage input = fourChannels(source);
    QImage output = newPicture(target, input.format());

    const Contributions horizontal = contributionsFor(input.width(), target.width());
    const Contributions vertical = contributionsFor(input.height(), target.height());
    const int rowLength = input.width() * kChannels;
    std::vector<float> sums(static_cast<size_t>(rowLength));
    std::vector<const uchar *> rows(static_cast<size_t>(vertical.maxTaps));

    for (int y = 0; y < target.height(); ++y) {
        const int count = vertical.count[y];
        for (int k = 0; k < count; ++k)
            rows[k] = input.constScanLine(vertical.first[y] + k);
        sumRows(rows.data(), &vertical.weights[size_t(y) * vertical.maxTaps], count, rowLength,
                sums.data());
        sumColumns(sums.data(), horizontal, output.scanLine(y), target.width());
    }
    return output;
}

} // namespace graphics
