#pragma once

#include <QImage>
#include <QWidget>

// Paints the widget and its children into an image, shown or not.
inline QImage renderWidget(QWidget &widget)
{
    QImage image(widget.size(), QImage::Format_RGB32);
    image.fill(Qt::magenta);
    widget.render(&image);
    return image;
}
