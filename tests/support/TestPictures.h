#pragma once

#include <QByteArray>
#include <QColor>
#include <QSize>

// A JPEG of the size in the colour, its top-left quarter in the corner colour so that its
// placement shows when drawn.
QByteArray jpegPicture(const QSize &size, const QColor &color, const QColor &corner);
