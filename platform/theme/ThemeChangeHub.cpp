/*
 * Keeps the program's one current theme and tells registered objects of changes to it with
 * ThemeChangeEvent. A hub object, made on first use as a child of the application object, holds
 * the theme (a DefaultTheme at first), the receiver list and the last style it saw; the free
 * functions at the end all go through it. Replacing the theme sends code 1 before the swap and
 * codes 2 and 3 after it. An event filter on the application turns palette and style changes into
 * one queued run of the same three codes, and activation changes into code 4 or 5.
 */
#include "platform/theme/ThemeChangeHub.h"

#include "platform/forms/ApplicationState.h"
#include "platform/forms/ExceptionRouting.h"
#include "platform/theme/DefaultTheme.h"

#include <QApplication>
#include <QPointer>
#include <QStyle>
#include <QVector>

namespace theme {

namespace {

class ThemeChangeHub : public QObject
{
public:
    static ThemeChangeHub &instance()
    {
        if (!hub())
            hub() = new ThemeChangeHub(QCoreApplication::instance());
        return *hub();
    }

    // Null before the first use and after the application is gone.
    static ThemeChangeHub *existing() { return hub(); }

    Theme &current() { return *m_theme; }

    std::unique_ptr<Theme> replace(std::unique_ptr<Theme> theme)
    {
        // Receivers still see the old theme at code 1 and see the new one at codes 2 and 3.
        send(BeforeThemeChange);
        std::swap(m_theme, theme);
        send(ThemeChanged);
        send(AfterThemeChange);
        // After the swap the argument holds the replaced theme, so ownership of it goes back to
        // the caller.
        return theme;
    }

    void add(QObject *object)
    {
        // Duplicates are ignored, so an object registered twice still gets each code once.
        if (!m_receivers.contains(object))
            m_receivers.append(object);
    }

    void remove(QObject *object) { m_receivers.removeAll(object); }

    void send(int code)
    {
        // The loop runs over a copy, so receivers may add or remove objects during delivery;
        // objects added during a send miss that code.
        const auto receivers = m_receivers;
        for (QObject *receiver : receivers) {
            // A receiver may remove others while it handles the message.
            if (!m_receivers.contains(receiver))
                continue;
            ThemeChangeEvent event(code);
            forms::guarded(receiver, [&] { QCoreApplication::sendEvent(receiver, &event); });
        }
    }

protected:
    bool eventFilter(QObject *receiver, QEvent *event) override
    {
        // Only the application object's palette event counts, since the same change is also sent
        // to each widget.
        const bool paletteChanged =
            event->type() == QEvent::ApplicationPaletteChange && receiver == qApp;
        // StyleChange reaches every widget; scheduleSystemChange records the new style, so the
        // later events for that same style are ignored.
        const bool styleChanged =
            event->type() == QEvent::StyleChange && QApplication::style() != m_style;
        if (paletteChanged || styleChanged)
            scheduleSystemChange();
        // Returning false lets every event still reach its receiver.
        return false;
    }

private:
    static QPointer<ThemeChangeHub> &hub()
    {
        // A QPointer, so it reads null again once the application object has deleted the hub.
        static QPointer<ThemeChangeHub> theHub;
        return theHub;
    }

    explicit ThemeChangeHub(QObject *parent)
        : QObject(parent), m_theme(std::make_unique<DefaultTheme>()), m_style(QApplication::style())
    {
        // Filtering on the application object lets the hub see the events of every object.
        QCoreApplication::instance()->installEventFilter(this);
        connect(
            &forms::ApplicationState::instance(), &forms::ApplicationState::activeChanged, this,
            [this](bool active) { send(active ? ApplicationActivated : ApplicationDeactivated); });
    }

    // Palette and style changes reach every widget one by one; the controls hear of them once,
    // after the change.
    void scheduleSystemChange()
    {
        m_style = QApplication::style();
        if (m_systemChangePending)
            return;
        m_systemChangePending = true;
        // Queued, so the run starts after the current event handling, once every widget has had
        // the change; the pending flag makes several changes before then share one run.
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Cleared before sending, so a change made during the run schedules another one.
                m_systemChangePending = false;
                for (const int code : {BeforeThemeChange, ThemeChanged, AfterThemeChange})
                    send(code);
            },
            Qt::QueuedConnection);
    }

    std::unique_ptr<Theme> m_theme;
    QVector<QObject *> m_receivers;
    QStyle *m_style;
    bool m_systemChangePending = false;
};

} // namespace

QEvent::Type ThemeChangeEvent::eventType()
{
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

Theme &CurrentTheme()
{
    return ThemeChangeHub::instance().current();
}

std::unique_ptr<Theme> SetCurrentTheme(std::unique_ptr<Theme> theme)
{
    return ThemeChangeHub::instance().replace(std::move(theme));
}

void AddThemeNotification(QObject *AObject)
{
    ThemeChangeHub::instance().add(AObject);
}

void RemoveThemeNotification(QObject *AObject)
{
    // existing() rather than instance(), so removing an object during shutdown never makes a new
    // hub.
    if (auto *hub = ThemeChangeHub::existing())
        hub->remove(AObject);
}

void SendThemeChange(int code)
{
    // Delivered at once, not queued like system changes.
    ThemeChangeHub::instance().send(code);
}

} // namespace theme
