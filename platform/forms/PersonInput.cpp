#include "platform/forms/PersonInput.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QWindow>

#include <algorithm>
#include <utility>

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
        m_giveBackPending = false;
    }
    FocusArrival arrival() const { return m_arrival; }

protected:
    bool eventFilter(QObject *receiver, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn) {
            focusCame(*receiver, static_cast<QFocusEvent &>(*event));
        } else if (receiver->isWindowType()) {
            auto &window = static_cast<QWindow &>(*receiver);
            if (isAction(window, event->type()))
                count();
            else if (event->type() == QEvent::Hide && window.modality() != Qt::NonModal)
                m_giveBackPending = isGivenBackTo(window);
        }
        return false;
    }

private:
    // Tool tips and popups come and go by themselves or with the action that ends them.
    static bool isPersonsWindow(const QWindow &window)
    {
        return window.type() != Qt::ToolTip && window.type() != Qt::Popup;
    }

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
            return window.modality() == Qt::NonModal && isPersonsWindow(window);
        default:
            return false;
        }
    }

    // Whether the closing box hands the focus straight back: another window of the program
    // stands open to take it. A window minimised or hidden meanwhile gets it only when the
    // person brings it back, which is the window's coming, not a box's answer.
    static bool isGivenBackTo(const QWindow &closingBox)
    {
        const QWindowList windows = QGuiApplication::topLevelWindows();
        return std::any_of(windows.begin(), windows.end(), [&](const QWindow *window) {
            return window != &closingBox && window->isVisible() && isPersonsWindow(*window) &&
                   !(window->windowStates() & Qt::WindowMinimized);
        });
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
        if (event.reason() == Qt::ActiveWindowFocusReason)
            m_arrival = std::exchange(m_giveBackPending, false) ? FocusArrival::GivenBack
                                                                : FocusArrival::WithTheWindow;
    }

    quint64 m_actions = 0;
    FocusArrival m_arrival = FocusArrival::WithinTheWindow;
    // A modal window closed and hands the focus back with the next window activated.
    bool m_giveBackPending = false;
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
