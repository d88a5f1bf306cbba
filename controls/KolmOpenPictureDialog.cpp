/*
 * Runs the platform's open dialog, then reads the chosen file as a picture, resamples it with
 * Lanczos3 when a size limit is set, and stores it as a JPEG picture with the options from
 * pInitJPEG. Any reading or resampling error is shown in an error box with only an OK button, and
 * Execute then returns false.
 */
#include "controls/KolmOpenPictureDialog.h"

#include "controls/KolmUtils.h"
#include "platform/forms/MessageDialog.h"
#include "platform/graphics/Lanczos3.h"
#include "platform/graphics/PictureReader.h"

namespace {

// Shrinks to the limits keeping the ratio by truncation; a limit never enlarges.
QSize limitedSize(QSize picture, int maxWidth, int maxHeight)
{
    // Example: 4000x3000 with limits 1000 wide and 500 high gives 1000x750 first, then 750 > 500
    // gives int(500 * 1.333) = 666, so the result is 666x500.
    const double ratio = double(picture.width()) / picture.height();
    QSize size = picture;
    if (maxWidth > 0 && maxWidth < size.width())
        size = QSize(maxWidth, int(maxWidth / ratio));
    if (maxHeight > 0 && maxHeight < size.height())
        size = QSize(int(maxHeight * ratio), maxHeight);
    return size;
}

} // namespace

TKolmOpenPictureDialog::TKolmOpenPictureDialog(QWidget *aOwner) : forms::OpenPictureDialog(aOwner)
{
    Filter = QStringLiteral("Alle (*.jpg;*.jpeg*.bmp;*.tif;*.tga;*.pcx;*.png;*.gif)|*.jpg;*.jpeg;"
                            "*.bmp;*.tif;*.tga;*.pcx;*.png;*.gif");
}

bool TKolmOpenPictureDialog::Execute()
{
    if (!forms::OpenPictureDialog::Execute())
        return false;
    // A local picture; it reaches aJPEGImage only after decoding and resampling both worked.
    graphics::JpegImage picture;
    pInitJPEG(picture);
    try {
        QImage bitmap = graphics::readPictureFile(FileName);
        // Without any limit the decoded size is kept and nothing is resampled.
        if (iMaxY > 0 || iMaxX > 0)
            bitmap = graphics::resampleLanczos3(bitmap, limitedSize(bitmap.size(), iMaxX, iMaxY));
        picture.assign(bitmap);
    } catch (const std::exception &error) {
        // The error's text follows the file name on a second line.
        const QString reason = QString::fromUtf8(error.what());
        forms::MessageRequest request =
            forms::makeMessageRequest(QStringLiteral("Fehler beim Laden des Bildes: ") + FileName +
                                          QStringLiteral("\r\n") + reason,
                                      forms::mtError, {forms::mbOK}, forms::mbOK, QString());
        forms::showMessageDialog(request);
        return false;
    }
    aJPEGImage = picture;
    return true;
}
