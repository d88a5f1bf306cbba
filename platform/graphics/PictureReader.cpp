#include "platform/graphics/PictureReader.h"

#include "platform/graphics/GraphicsErrors.h"
#include "platform/graphics/PictureMemory.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>

namespace graphics {
namespace {

QString reasonOf(const QImageReader &reader)
{
    switch (reader.error()) {
    case QImageReader::FileNotFoundError:
        return QStringLiteral("Die Datei wurde nicht gefunden.");
    case QImageReader::DeviceError:
        return QStringLiteral("Die Datei kann nicht gelesen werden.");
    case QImageReader::UnsupportedFormatError:
        return QStringLiteral("Das Bildformat wird nicht unterstützt.");
    case QImageReader::InvalidDataError:
        return QStringLiteral("Die Bilddaten sind ungültig oder beschädigt.");
    default:
        return QStringLiteral("Das Bild kann nicht gelesen werden.");
    }
}

QImage readPicture(QImageReader &reader)
{
    // Also caps formats whose header does not tell the size up front.
    QImageReader::setAllocationLimit(int(kMaxPictureBytes / (1024 * 1024)));
    const QSize announced = reader.size();
    if (announced.isValid() && !fitsPictureMemory(announced, decodingBytesPerPixel(reader)))
        throw EInvalidGraphic(QStringLiteral("Das Bild ist zu groß (%1 x %2 Pixel).")
                                  .arg(announced.width())
                                  .arg(announced.height()));
    // Decoders fill what they read into a picture of the right size and format; some leave what
    // a cut-short file lacks untouched, and that must be black, not earlier heap contents.
    QImage picture;
    if (announced.isValid() && reader.imageFormat() != QImage::Format_Invalid) {
        picture = QImage(announced, reader.imageFormat());
        picture.fill(0);
    }
    // Some decoders (MNG) report success for a file that holds no picture.
    if (!reader.read(&picture) || picture.isNull())
        throw EInvalidGraphic(reasonOf(reader));
    return picture;
}

} // namespace

int decodingBytesPerPixel(const QImageReader &reader)
{
    return std::max(bytesPerPixel(reader.imageFormat()), bytesPerPixel(QImage::Format_ARGB32));
}

QImage readPictureFile(const QString &fileName)
{
    QImageReader reader(fileName);
    return readPicture(reader);
}

QImage readPictureBytes(const QByteArray &bytes, const QByteArray &format)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    return readPicture(reader);
}

} // namespace graphics
