/*
 * Small JPEG helpers: one sets progressive encoding, two encode a picture into a blob or a blob
 * field, one decodes a blob back into an image.
 */
#include "controls/KolmUtils.h"

#include "platform/db/Field.h"

void pInitJPEG(graphics::JpegImage &aJPG)
{
    aJPG.setProgressiveEncoding(true);
}

void pSaveJPEGToBlob(const graphics::JpegImage &aJPG, QByteArray &aBlob)
{
    aBlob = aJPG.saveToBytes();
}

void pSaveJPEGToBlob(const graphics::JpegImage &aJPG, db::Field &aBlobField)
{
    aBlobField.setBlob(aJPG.saveToBytes());
}

QImage pLoadJPEGFromBlob(const QByteArray &aBlob)
{
    // An empty blob never reaches the decoder.
    if (aBlob.isEmpty())
        return {};
    try {
        graphics::JpegImage jpeg;
        jpeg.loadFromBytes(aBlob);
        return jpeg.toImage();
    } catch (const std::exception &) {
        return {};
    }
}
