#pragma once

#include "platform/forms/OpenPictureDialog.h"
#include "platform/graphics/JpegImage.h"

// The open-picture dialog that delivers any picture file Qt can decode as a JPEG picture,
// shrunk to the size limits when they are set.
class TKolmOpenPictureDialog : public forms::OpenPictureDialog
{
public:
    explicit TKolmOpenPictureDialog(QWidget *aOwner = nullptr);

    // The picture of the last successful Execute.
    graphics::JpegImage aJPEGImage;
    // Largest height and width of the delivered picture; 0 or less means no limit.
    int iMaxY = 0;
    int iMaxX = 0;

    // False when cancelled, or when the file cannot be decoded (after an error message); the
    // previous picture then stays.
    bool Execute() override;
};
