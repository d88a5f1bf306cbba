#pragma once

#include <QByteArray>
#include <QImage>
#include <QObject>

namespace forms {

// A picture of any kind the program reads. A JPEG keeps its stream as loaded; every kind can
// be drawn through image().
class Picture : public QObject
{
    Q_OBJECT
public:
    enum class Kind
    {
        Empty,
        Bitmap,
        Jpeg,
        Icon,
        Other,
    };

    explicit Picture(QObject *parent = nullptr);

    Kind kind() const { return m_kind; }
    bool isEmpty() const { return m_kind == Kind::Empty; }
    int width() const { return m_image.width(); }
    int height() const { return m_image.height(); }
    const QImage &image() const { return m_image; }
    // The JPEG stream of a JPEG picture; empty for the other kinds.
    const QByteArray &jpegStream() const { return m_jpegStream; }

    // The picture becomes the file's graphic; throws graphics::EInvalidGraphic with a German
    // reason when the file is missing or holds no readable picture.
    void loadFromFile(const QString &fileName);
    void setBitmap(const QImage &bitmap);
    // The bitmap to draw on; the picture must hold a bitmap.
    QImage &bitmap() { return m_image; }
    void assign(const Picture &other);
    void clear();

signals:
    void changed();

private:
    Kind m_kind = Kind::Empty;
    QImage m_image;
    QByteArray m_jpegStream;
};

} // namespace forms
