/*
 * Installs itself as an application-wide event filter for its lifetime and re-emits each filtered
 * event as OnMessage, returning whatever the slots set as Handled.
 */
#include "platform/forms/ApplicationEvents.h"

#include "platform/forms/ExceptionRouting.h"

#include <QCoreApplication>

namespace forms {

ApplicationEvents::ApplicationEvents(QObject *parent) : QObject(parent)
{
    // A QCoreApplication must exist before construction.
    QCoreApplication::instance()->installEventFilter(this);
}

ApplicationEvents::~ApplicationEvents()
{
    // The application may already be gone when this object is destroyed.
    if (QCoreApplication *application = QCoreApplication::instance())
        application->removeEventFilter(this);
}

bool ApplicationEvents::eventFilter(QObject *watched, QEvent *event)
{
    // Stays false unless a slot sets it, so events nobody claims reach their receiver.
    bool handled = false;
    guarded(this, [&] { emit OnMessage(watched, event, handled); });
    return handled;
}

} // namespace forms
