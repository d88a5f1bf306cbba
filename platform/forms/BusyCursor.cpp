/*
 * Swaps in Qt's application-wide wait cursor when constructed and restores the previous override
 * cursor when destroyed.
 */
#include "platform/forms/BusyCursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace forms {

BusyCursor::BusyCursor()
{
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

BusyCursor::~BusyCursor()
{
    QGuiApplication::restoreOverrideCursor();
}

} // namespace forms
