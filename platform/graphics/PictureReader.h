#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace graphics {

// Decoding of outside picture data under the memory limit of PictureMemory.h: a header that
// claims a size beyond it is refused before any pixel memory is taken. Failures throw
// EInvalidGraphic with a German reason.
QImage readPictureFile(const QString &fileName);
QImage readPictureBytes(const QByteArray &bytes, const QByteArray &format = {});

} // namespace graphics
