#pragma once

#include <QObject>

class QEvent;

namespace forms {

// Sees every event of the application before it reaches its receiver, as long as it lives
// (a main window uses it for keys, the mouse wheel and window commands wherever they arrive).
// A handler that sets Handled keeps the event from its receiver.
class ApplicationEvents : public QObject
{
    Q_OBJECT
public:
    explicit ApplicationEvents(QObject *parent = nullptr);
    ~ApplicationEvents() override;

signals:
    void OnMessage(QObject *Receiver, QEvent *Event, bool &Handled);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace forms
