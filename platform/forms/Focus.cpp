/*
 * Turns Qt's application-wide focus changes into per-window enter and exit events. One tracker,
 * created once under the application, remembers each window's active control. When the focus moves
 * within a window, it sends an exit to the old control before an enter to the new one.
 */
#include "platform/forms/Focus.h"

#include "platform/forms/ExceptionRouting.h"

#include <QApplication>
#include <QHash>
#include <QPointer>
#include <QWidget>

namespace forms {

namespace {

class ActiveControlTracker : public QObject
{
public:
    explicit ActiveControlTracker(QObject *parent) : QObject(parent)
    {
        connect(qApp, &QApplication::focusChanged, this,
                [this](QWidget *, QWidget *now) { guarded(now, [&] { focusMoved(now); }); });
    }

private:
    void focusMoved(QWidget *now)
    {
        if (!now)
            return;
        QWidget *window = now->window();
        // The contains check connects each window's destroyed signal only once, and the entry goes
        // with the window.
        if (!m_activeControls.contains(window))
            connect(window, &QObject::destroyed, this,
                    [this](QObject *gone) { m_activeControls.remove(gone); });
        const QPointer<QWidget> previous = m_activeControls.value(window);
        // Focus coming back from another window or a popup to the same control sends nothing.
        if (previous == now)
            return;
        if (previous) {
            send(previous, ActiveControlEvent::exitType());
            // The exit may have taken the focus back; that move did its own bookkeeping.
            if (QApplication::focusWidget() != now)
                return;
        }
        // Recorded before the enter is sent, so a focus move made by the enter handler sees this
        // control as previous.
        m_activeControls.insert(window, now);
        send(now, ActiveControlEvent::enterType());
    }

    static void send(QWidget *control, QEvent::Type type)
    {
        ActiveControlEvent event(type);
        guarded(control, [&] { QCoreApplication::sendEvent(control, &event); });
    }

    QHash<QObject *, QPointer<QWidget>> m_activeControls;
};

} // namespace

bool CanFocus(const QWidget &control)
{
    // Both Qt calls also account for the ancestors, so a hidden or disabled window makes this
    // false.
    return control.isVisible() && control.isEnabled();
}

QEvent::Type ActiveControlEvent::enterType()
{
    // Registered once on first use; each call afterwards returns the same type, distinct from
    // exitType.
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

QEvent::Type ActiveControlEvent::exitType()
{
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

void trackActiveControls()
{
    // The QPointer clears if the application object destroys the tracker, and a later call then
    // creates a new one.
    static QPointer<ActiveControlTracker> tracker;
    if (!tracker)
        tracker = new ActiveControlTracker(QCoreApplication::instance());
}

} // namespace forms
