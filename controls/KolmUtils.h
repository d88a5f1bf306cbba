#pragma once

#include "platform/graphics/JpegImage.h"

#include <QByteArray>
#include <QImage>

namespace db {
class Field;
}

// The options of the JPEG pictures the crop and open dialogs work with. Decoding is always full
// size in 24-bit colour here; of the encoding options only progressive encoding changes.
void pInitJPEG(graphics::JpegImage &aJPG);

// Encodes aJPG (with its own options when it holds pixels) and makes that JPEG file the whole
// content of the blob. Failures throw.
void pSaveJPEGToBlob(const graphics::JpegImage &aJPG, QByteArray &aBlob);
// The same into a dataset's blob field, whose dataset must be editing; the field is written only
// once the JPEG is encoded.
void pSaveJPEGToBlob(const graphics::JpegImage &aJPG, db::Field &aBlobField);

// The picture a report prints for a data-bound image on a blob field: null when the blob is
// empty or holds no JPEG picture. Never fails, so printing goes on with an empty picture.
QImage pLoadJPEGFromBlob(const QByteArray &aBlob);
