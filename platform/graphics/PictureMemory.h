#pragma once

#include <QImage>
#include <QSize>

namespace graphics {

// The most memory one picture may take: room for 100-megapixel photos at 4 bytes per pixel,
// while a file that claims a gigantic size is refused before anything is allocated.
constexpr qint64 kMaxPictureBytes = qint64(400) * 1024 * 1024;

bool fitsPictureMemory(QSize size, int bytesPerPixel = 4);

// Bytes per pixel of a picture in the format; for Format_Invalid, as when a decoder does not
// tell what it will fill, those of the widest format there is.
int bytesPerPixel(QImage::Format format);

// A new uninitialised picture; throws EInvalidGraphic when the size is empty, over the limit, or
// the memory cannot be had.
QImage newPicture(QSize size, QImage::Format format = QImage::Format_RGB32);

} // namespace graphics
