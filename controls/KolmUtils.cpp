#include "controls/KolmUtils.h"

void pInitJPEG(graphics::JpegImage &aJPG)
{
    aJPG.setProgressiveEncoding(true);
}

void pSaveJPEGToBlob(const graphics::JpegImage &aJPG, QByteArray &aBlob)
{
    aBlob = aJPG.saveToBytes();
}
