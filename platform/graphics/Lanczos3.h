#pragma once

#include <QImage>
#include <QSize>

namespace graphics {

// Resamples a picture to `target` with the Lanczos3 filter (radius 3), shrinking or enlarging.
// Opaque pictures come back as RGB32, pictures with alpha as premultiplied ARGB32.
// Throws EInvalidGraphic for an empty source or a target without area or beyond the memory limit.
QImage resampleLanczos3(const QImage &source, QSize target);

} // namespace graphics
