/*
 * Provides an image widget that shows a forms::Picture, loads JPEG data from a blob, a database
 * field or a file, and writes the picture back as a JPEG. Every change of the picture ends in
 * PictureChanged, which resizes the widget under AutoSize and schedules a repaint unless painting
 * is in progress. The load and save routines run through reportingErrors, so a failure shows a
 * German error dialog naming the routine and returns false instead of throwing. Painting fills the
 * background and draws the picture into DestRect. When Transparent is set, the bottom-left pixel's
 * colour in a bitmap is made see-through.
 */
#include "controls/KolmImage.h"

#include "platform/core/InvalidOperation.h"
#include "platform/db/Field.h"
#include "platform/forms/ExceptionRouting.h"
#include "platform/forms/MessageDialog.h"
#include "platform/graphics/GraphicsErrors.h"
#include "platform/graphics/JpegImage.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

using namespace forms;

namespace {

// Both limits are valid qualities; values from 10 to 99 are accepted.
constexpr int LowestQuality = 10;
constexpr int HighestQuality = 99;

void showError(const QString &routine, const QString &message)
{
    showMessageDialog(makeMessageRequest(
        QStringLiteral("Fehler in Routine TKolmImage.%1: %2").arg(routine, message), mtError,
        {mbOK}, mbOK, QString()));
}

// Runs the body; an error is reported as the routine's own message and does not go on.
template <typename Body> bool reportingErrors(const QString &routine, Body &&body)
{
    // Only core::Exception and std::exception are caught and reported; other exceptions pass on.
    try {
        body();
        return true;
    } catch (const core::Exception &e) {
        showError(routine, e.message());
    } catch (const std::exception &e) {
        showError(routine, QString::fromUtf8(e.what()));
    }
    return false;
}

} // namespace

TKolmImage::TKolmImage(QWidget *AOwner) : QWidget(AOwner)
{
    // Picture changes reach PictureChanged through guarded.
    connect(&FPicture, &forms::Picture::changed, this,
            [this] { guarded(this, [this] { PictureChanged(); }); });
    resize(105, 105);
}

void TKolmImage::setAutoSize(bool value)
{
    // Unlike the other setters, this one runs PictureChanged even when the value is unchanged.
    FAutoSize = value;
    PictureChanged();
}

void TKolmImage::setCenter(bool value)
{
    if (FCenter == value)
        return;
    FCenter = value;
    PictureChanged();
}

void TKolmImage::setStretch(bool value)
{
    if (FStretch == value)
        return;
    FStretch = value;
    PictureChanged();
}

void TKolmImage::setTransparent(bool value)
{
    if (FTransparent == value)
        return;
    FTransparent = value;
    PictureChanged();
}

void TKolmImage::pSetCompressionQuality(int value)
{
    // An out-of-range value, such as 100, keeps the old quality and shows an information dialog
    // with help context 1.
    if (value >= LowestQuality && value <= HighestQuality) {
        FCompressionQuality = value;
        return;
    }
    MessageRequest request = makeMessageRequest(
        QStringLiteral("Der Wert für die Qualität des abzuspeichernden JPEGs muß zwischen %1 und "
                       "%2 liegen")
            .arg(LowestQuality)
            .arg(HighestQuality),
        mtInformation, {mbOK}, mbOK, QString());
    request.helpContext = 1;
    showMessageDialog(request);
}

QRect TKolmImage::DestRect() const
{
    const int W = width(), H = height();
    const int PW = FPicture.width(), PH = FPicture.height();
    if (!FStretch)
        return FCenter ? QRect((W - PW) / 2, (H - PH) / 2, PW, PH) : QRect(0, 0, PW, PH);
    // Any zero size, or stretching without keeping the ratio, fills the whole widget.
    if (PW == 0 || PH == 0 || W == 0 || H == 0 || !bVerhaeltnisBeibehalten)
        return rect();
    const double ratio = double(PW) / PH;
    // For example, a 200 x 100 widget with a 400 x 300 picture has 2 > 1.333, so w = trunc(133.3)
    // = 133, and x = (200-133)/2 = 33 when centred.
    if (double(W) / H > ratio) {
        const int w = int(std::trunc(H * ratio));
        return QRect(FCenter ? (W - w) / 2 : 0, 0, w, H);
    }
    const int h = int(std::trunc(W / ratio));
    return QRect(0, FCenter ? (H - h) / 2 : 0, W, h);
}

QImage &TKolmImage::Canvas()
{
    // An empty picture becomes a white bitmap of the widget's size, giving drawing code a surface.
    // A picture of another kind throws instead.
    if (FPicture.isEmpty()) {
        QImage bitmap(size(), QImage::Format_RGB32);
        bitmap.fill(Qt::white);
        FPicture.setBitmap(bitmap);
    }
    if (FPicture.kind() != forms::Picture::Kind::Bitmap)
        throw core::EInvalidOperation(QStringLiteral("Canvas needs Bitmap"));
    return FPicture.bitmap();
}

void TKolmImage::JPGAnzeigen(const std::optional<QByteArray> &aBlobFeld)
{
    // A null value clears the picture.
    if (!aBlobFeld) {
        FPicture.clear();
        return;
    }
    // Decoding goes into a local image, so the picture is replaced only once decoding has
    // succeeded.
    reportingErrors(QStringLiteral("JPGAnzeigen"), [&] {
        graphics::JpegImage jpeg;
        jpeg.loadFromBytes(*aBlobFeld);
        FPicture.setBitmap(jpeg.toImage());
    });
}

void TKolmImage::JPGAnzeigen(const db::Field &aBlobFeld)
{
    // A null field is passed on as an empty value and clears the picture.
    JPGAnzeigen(aBlobFeld.isNull() ? std::nullopt : std::optional(aBlobFeld.toBlob()));
}

bool TKolmImage::LoadJPGfromFileToBLOB(const QString &sFilename, QByteArray &aBlobFeld)
{
    return LoadJPGfromFile(sFilename, [&](const QByteArray &jpeg) { aBlobFeld = jpeg; });
}

bool TKolmImage::LoadJPGfromFileToBLOB(const QString &sFilename, db::Field &aBlobFeld)
{
    return LoadJPGfromFile(sFilename, [&](const QByteArray &jpeg) { aBlobFeld.setBlob(jpeg); });
}

bool TKolmImage::SaveBMPasJPGtoBLOB(QByteArray &aBlobFeld)
{
    return SaveBMPasJPG([&](const QByteArray &jpeg) { aBlobFeld = jpeg; });
}

bool TKolmImage::SaveBMPasJPGtoBLOB(db::Field &aBlobFeld)
{
    return SaveBMPasJPG([&](const QByteArray &jpeg) { aBlobFeld.setBlob(jpeg); });
}

bool TKolmImage::LoadJPGfromFile(const QString &sFilename, const JpegStore &store)
{
    return reportingErrors(QStringLiteral("LoadJPGfromFileToBLOB"), [&] {
        // The file replaces the shown picture before its kind is checked. A non-JPEG file stays
        // shown, is not stored, and is reported.
        FPicture.loadFromFile(sFilename);
        if (FPicture.kind() != forms::Picture::Kind::Jpeg)
            throw graphics::EInvalidGraphic(
                QStringLiteral("Das Bild ist kein JPEG und kann nicht als JPEG übernommen "
                               "werden."));
        // The JPEG stream from the file is stored as loaded, without encoding it again.
        store(FPicture.jpegStream());
    });
}

bool TKolmImage::SaveBMPasJPG(const JpegStore &store)
{
    return reportingErrors(QStringLiteral("SaveBMPasJPGtoBLOB"), [&] {
        if (FPicture.isEmpty())
            throw graphics::EInvalidGraphic(QStringLiteral("Es ist kein Bild vorhanden."));
        graphics::JpegImage jpeg;
        // Unlike loading, saving encodes the picture again at the current compression quality.
        jpeg.assign(FPicture.image());
        jpeg.setCompressionQuality(FCompressionQuality);
        store(jpeg.saveToBytes());
    });
}

void TKolmImage::PictureChanged()
{
    // AutoSize resizes only to a picture with both sides above zero.
    if (FAutoSize && FPicture.width() > 0 && FPicture.height() > 0)
        resize(FPicture.width(), FPicture.height());
    // FDrawing suppresses update requests raised while paintEvent runs.
    if (!FDrawing)
        update();
}

QImage TKolmImage::shownImage() const
{
    // Transparency applies only to bitmaps; other kinds are shown as they are.
    if (!FTransparent || FPicture.kind() != forms::Picture::Kind::Bitmap)
        return FPicture.image();
    QImage image = FPicture.image().convertToFormat(QImage::Format_ARGB32);
    // Every pixel exactly matching the bottom-left pixel's colour becomes fully transparent.
    const QRgb key = image.pixel(0, image.height() - 1);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (line[x] == key)
                line[x] = qRgba(0, 0, 0, 0);
    }
    return image;
}

void TKolmImage::paintEvent(QPaintEvent *)
{
    guarded(this, [this] {
        // The Restore guard clears FDrawing when the lambda leaves, even by an exception.
        FDrawing = true;
        struct Restore
        {
            bool &drawing;
            ~Restore() { drawing = false; }
        } restore{FDrawing};
        QPainter canvas(this);
        // The window colour shows through transparent pixels and any area the picture does not
        // cover.
        canvas.fillRect(rect(), palette().color(QPalette::Window));
        canvas.setRenderHint(QPainter::SmoothPixmapTransform);
        if (!FPicture.isEmpty())
            canvas.drawImage(DestRect(), shownImage());
    });
}

void TKolmImage::mousePressEvent(QMouseEvent *event)
{
    // Any other button clears the flag, so only a left press followed by a left release counts.
    FPressed = event->button() == Qt::LeftButton;
    QWidget::mousePressEvent(event);
}

void TKolmImage::mouseReleaseEvent(QMouseEvent *event)
{
    // A click needs the left press and release both on the image, with the release inside its
    // rectangle.
    const bool clicked = FPressed && event->button() == Qt::LeftButton &&
                         rect().contains(event->position().toPoint());
    FPressed = false;
    // The handler may delete the image: it runs last.
    QWidget::mouseReleaseEvent(event);
    if (clicked)
        guarded(this, [this] { emit OnClick(); });
}

void TKolmImage::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Qt passes the second press on as a press; the release that ends a double click is no
    // click. The handler may delete the image: it runs last.
    QWidget::mouseDoubleClickEvent(event);
    FPressed = false;
    if (event->button() == Qt::LeftButton)
        guarded(this, [this] { emit OnDblClick(); });
}
