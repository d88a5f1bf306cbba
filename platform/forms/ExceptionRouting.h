#pragma once

#include <QApplication>

#include <exception>
#include <functional>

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
