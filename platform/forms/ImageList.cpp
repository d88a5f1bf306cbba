/*
 * Keeps pixmaps that all have the size fixed at construction, and tells watchers through changed
 * after each addition.
 */
#include "platform/forms/ImageList.h"

namespace forms {

ImageList::ImageList(int width, int height, QObject *parent)
    : QObject(parent), m_width(width), m_height(height)
{}

int ImageList::add(const QPixmap &image)
{
    // Only a pixmap of another size is rescaled, stretched to fit without keeping its proportions.
    m_images.append(
        image.size() == QSize(m_width, m_height)
            ? image
            : image.scaled(m_width, m_height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    emit changed();
    return count() - 1;
}

QPixmap ImageList::image(int index) const
{
    return index >= 0 && index < count() ? m_images.at(index) : QPixmap();
}

} // namespace forms
