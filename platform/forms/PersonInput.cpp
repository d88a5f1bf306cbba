#include "platform/forms/PersonInput.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

namespace forms {

namespace {

// Sees every event of the application before its receiver does, so a press is counted before
// anything it sets off runs.
class PressCounter : public QObject
{
public:
    explicit PressCounter(QCoreApplication &application) : QObject(&application)
    {
        application.installEventFilter(this);
    }

    quint64 presses() const { return m_presses; }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->spontaneous() && isPress(event->type()))
            ++m_presses;
        return false;
    }

private:
    static bool isPress(QEvent::Type type)
    {
        return type == QEvent::KeyPress || type == QEvent::MouseButtonPress ||
               type == QEvent::MouseButtonDblClick;
    }

    quint64 m_presses = 0;
};

} // namespace

quint64 personInput()
{
    static QPointer<PressCounter> counter;
    if (!counter)
        counter = new PressCounter(*QCoreApplication::instance());
    return counter->presses();
}

} // namespace forms
