#pragma once

#include <QApplication>

#include <exception>
#include <functional>
#include <utility>

class QObject;

namespace forms {

// Exceptions never unwind through Qt: every handler and slot of ours runs inside `guarded`,
// which hands anything thrown to the application's exception handler together with the object
// that was handling the event (the sender). core::EAbort is the silent exception and ends there.
using ExceptionHandler = std::function<void(std::exception_ptr error, QObject *sender)>;

// Installs the application-wide handler and returns the one it replaces. Without one, the
// exception is written to the Qt log so it is never lost.
ExceptionHandler setApplicationExceptionHandler(ExceptionHandler handler);

void handleException(std::exception_ptr error, QObject *sender);

template <typename Body> void guarded(QObject *sender, Body &&body)
{
    try {
        body();
    } catch (...) {
        handleException(std::current_exception(), sender);
    }
}

// A slot that runs `slot` with the signal's arguments inside `guarded`, reported for `sender`
// (which lives as long as the connection). For the signals that Qt emits outside the delivery
// of an event, where Application::notify cannot catch: the application's focusChanged and
// commitDataRequest, the event dispatcher's aboutToBlock. It takes the arguments that `slot`
// takes, so that connect passes on only those.
template <typename Result, typename... Arguments>
auto guardedSlot(QObject *sender, std::function<Result(Arguments...)> slot)
{
    return [sender, slot = std::move(slot)](Arguments... arguments) {
        guarded(sender, [&] { slot(std::forward<Arguments>(arguments)...); });
    };
}

template <typename Slot> auto guardedSlot(QObject *sender, Slot slot)
{
    return guardedSlot(sender, std::function(std::move(slot)));
}

// The program's application. The backstop: an exception that escapes an event handler not
// wrapped in `guarded` still reaches the application's handler instead of terminating the
// program. Qt's own windows speak German in it (installQtGermanTranslation).
class Application : public QApplication
{
    Q_OBJECT
public:
    Application(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

} // namespace forms
