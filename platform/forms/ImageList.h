#pragma once

#include <QObject>
#include <QPixmap>
#include <QVector>

namespace forms {

// A list of equally sized images that buttons draw their glyphs from. Users of a list watch
// changed() and drop their reference when the list is destroyed.
class ImageList : public QObject
{
    Q_OBJECT
public:
    ImageList(int width, int height, QObject *parent = nullptr);

    int width() const { return m_width; }
    int height() const { return m_height; }
    int count() const { return int(m_images.size()); }

    // Adds the image scaled to the list's size; returns its index.
    int add(const QPixmap &image);
    // An index outside the list gives a null pixmap.
    QPixmap image(int index) const;

signals:
    void changed();

private:
    int m_width;
    int m_height;
    QVector<QPixmap> m_images;
};

} // namespace forms
