#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

class QImageReader;

namespace graphics {

// Decoding of outside picture data under the memory limit of PictureMemory.h: a header that
// claims a size beyond it is refused before any pixel memory is taken. Failures throw
// EInvalidGraphic with a German reason.
QImage readPictureFile(const QString &fileName);
QImage readPictureBytes(const QByteArray &bytes, const QByteArray &format = {});

// Bytes per pixel that decoding the reader's picture takes, known before anything is decoded: of
// the format the decoder fills, or of the 32-bit format every picture is converted to for work,
// whichever is wider.
int decodingBytesPerPixel(const QImageReader &reader);

} // namespace graphics
