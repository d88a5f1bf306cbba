/*
 * Holds a picture as a QImage with its kind, and for a JPEG the loaded file's bytes as well.
 * Loading reads the whole file, finds its format from the bytes, decodes them and only then
 * replaces the state; each change emits changed.
 */
#include "platform/forms/Picture.h"

#include "platform/graphics/GraphicsErrors.h"
#include "platform/graphics/PictureReader.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

namespace forms {

namespace {

// Maps the format name QImageReader reports to a kind; any name not listed here becomes Other.
Picture::Kind kindOfFormat(const QByteArray &format)
{
    if (format == "jpeg" || format == "jpg")
        return Picture::Kind::Jpeg;
    if (format == "bmp")
        return Picture::Kind::Bitmap;
    if (format == "ico")
        return Picture::Kind::Icon;
    return Picture::Kind::Other;
}

} // namespace

Picture::Picture(QObject *parent) : QObject(parent) {}

void Picture::loadFromFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw graphics::EInvalidGraphic(
            QStringLiteral("Die Bilddatei \"%1\" kann nicht geöffnet werden.").arg(fileName));
    const QByteArray content = file.readAll();
    QBuffer buffer;
    buffer.setData(content);
    buffer.open(QIODevice::ReadOnly);
    // The format is found from the content itself, not from the file name's extension.
    const QByteArray format = QImageReader::imageFormat(&buffer);
    const QImage image = graphics::readPictureBytes(content, format);
    // If decoding throws, no member has been changed yet.
    m_kind = kindOfFormat(format);
    m_image = image;
    m_jpegStream = m_kind == Kind::Jpeg ? content : QByteArray();
    emit changed();
}

void Picture::setBitmap(const QImage &bitmap)
{
    // A null image makes the picture Empty rather than a Bitmap.
    m_kind = bitmap.isNull() ? Kind::Empty : Kind::Bitmap;
    m_image = bitmap;
    m_jpegStream.clear();
    emit changed();
}

void Picture::assign(const Picture &other)
{
    m_kind = other.m_kind;
    m_image = other.m_image;
    m_jpegStream = other.m_jpegStream;
    emit changed();
}

void Picture::clear()
{
    m_kind = Kind::Empty;
    m_image = QImage();
    m_jpegStream.clear();
    emit changed();
}

} // namespace forms
