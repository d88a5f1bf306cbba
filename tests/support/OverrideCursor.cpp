/*
 * Gives the shape of the top override cursor, or nothing when none is set.
 */
#include "tests/support/OverrideCursor.h"

#include <QCursor>
#include <QGuiApplication>

std::optional<Qt::CursorShape> overrideCursorShape()
{
    const QCursor *cursor = QGuiApplication::overrideCursor();
    return cursor ? std::optional(cursor->shape()) : std::nullopt;
}
