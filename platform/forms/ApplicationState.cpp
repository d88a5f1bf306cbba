/*
 * Tracks whether the application is active in one lazily created object parented to the
 * application. It follows QGuiApplication's state changes and signals only real transitions.
 */
#include "platform/forms/ApplicationState.h"

#include "platform/forms/ExceptionRouting.h"

#include <QGuiApplication>
#include <QPointer>

namespace forms {

ApplicationState &ApplicationState::instance()
{
    // The guarded pointer becomes null once the application deletes its child, and the next call
    // then creates a fresh object.
    static QPointer<ApplicationState> state;
    if (!state)
        state = new ApplicationState(QCoreApplication::instance());
    return *state;
}

ApplicationState::ApplicationState(QObject *parent)
    : QObject(parent), m_active(QGuiApplication::applicationState() == Qt::ApplicationActive)
{
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            guardedSlot(this, [this](Qt::ApplicationState state) {
                setActive(state == Qt::ApplicationActive);
            }));
}

void ApplicationState::setActive(bool active)
{
    // Repeated values, including the ones tests set, emit nothing.
    if (m_active == active)
        return;
    m_active = active;
    emit activeChanged(active);
}

} // namespace forms
