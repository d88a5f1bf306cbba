#include "platform/forms/PersonInput.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QPointer>
#include <QWindow>

namespace forms {

namespace {

// Sees every event of the application before its receiver does. Events of the window system
// reach a window first and its controls after that, so a window's events are the person's
// actions as they enter the program, before the focus a press gives moves.
class InputWatcher : public QObject
{
public:
    explicit InputWatcher(QCoreApplication &application) : QObject(&application)
    {
        application.installEventFilter(this);
    }

    quint64 actions() const { return m_actions; }
    void count()
    {
        ++m_actions;
        m_arrival = FocusArrival::WithinTheWindow;
    }
    FocusArrival arrival() const { return m_arrival; }

protected:
    bool eventFilter(QObject *receiver, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn)
            focusCame(*receiver, static_cast<QFocusEvent &>(*event));
        else if (receiver->isWindowType() &&
                 isAction(static_cast<QWindow &>(*receiver), event->type()))
            count();
        return false;
    }

private:
    static bool isAction(const QWindow &window, QEvent::Type type)
    {
        switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride: // a key that a shortcut takes reaches no control
        case QEvent::Wheel:
            return true;
        case QEvent::Close:
            // A modal box closes as the answer to what opened it.
            return window.modality() == Qt::NonModal;
        default:
            return false;
        }
    }

    // A window's focus comes before its control's: the control's tells how the focus moved
    // within the window, and one that came with the window keeps what the window's said.
    void focusCame(QObject &receiver, const QFocusEvent &event)
    {
        if (!receiver.isWindowType()) {
            if (event.reason() != Qt::ActiveWindowFocusReason)
                m_arrival = FocusArrival::WithinTheWindow;
            return;
        }
        auto &window = static_cast<QWindow &>(receiver);
        if (event.reason() == Qt::ActiveWindowFocusReason)
            m_arrival = m_focusWindowModal && !(m_focusWindow && m_focusWindow->isVisible())
                            ? FocusArrival::GivenBack
                            : FocusArrival::WithTheWindow;
        m_focusWindow = &window;
        m_focusWindowModal = window.modality() != Qt::NonModal;
    }

    quint64 m_actions = 0;
    FocusArrival m_arrival = FocusArrival::WithinTheWindow;
    // The window that got the focus last, and whether it was modal: it may be gone by now.
    QPointer<QWindow> m_focusWindow;
    bool m_focusWindowModal = false;
};

InputWatcher &watcher()
{
    static QPointer<InputWatcher> watcher;
    if (!watcher)
        watcher = new InputWatcher(*QCoreApplication::instance());
    return *watcher;
}

} // namespace

void watchPersonInput()
{
    watcher();
}

quint64 personInput()
{
    return watcher().actions();
}

void countPersonInput()
{
    watcher().count();
}

FocusArrival focusArrival()
{
    return watcher().arrival();
}

} // namespace forms
