/*
 * Pushes an arrow onto Qt's override-cursor stack only while an override is active, and pops it on
 * destruction, so pushes and pops stay paired.
 */
#include "platform/forms/NormalCursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace forms {

NormalCursor::NormalCursor() : m_overBusy(QGuiApplication::overrideCursor() != nullptr)
{
    if (m_overBusy)
        QGuiApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
}

NormalCursor::~NormalCursor()
{
    if (m_overBusy)
        QGuiApplication::restoreOverrideCursor();
}

} // namespace forms
