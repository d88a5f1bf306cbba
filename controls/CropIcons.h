#pragma once

#include <QIcon>

// The pictures of the crop dialog's toolbar and camera buttons, drawn rather than shipped.
namespace cropicons {

enum class Glyph
{
    HighRes,
    Camera,
    Open,
    Paste,
    Cut,
    Undo,
    RotateLeft,
    RotateRight,
    Cancel,
    Accept,
    Snapshot,
    NextCamera,
};

QIcon icon(Glyph glyph, int size = 48);
// A ratio button: a frame in the ratio (none for the free ratio) over its caption.
QIcon ratioIcon(int width, int height, const QString &caption, int size = 48);

} // namespace cropicons
