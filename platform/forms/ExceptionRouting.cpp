#include "platform/forms/ExceptionRouting.h"

#include "platform/core/Abort.h"
#include "platform/core/Exception.h"
#include "platform/forms/QtTranslation.h"

#include <QDebug>

#include <utility>

namespace forms {

namespace {

ExceptionHandler &currentHandler()
{
    static ExceptionHandler handler;
    return handler;
}

void logUnhandled(std::exception_ptr error)
{
    try {
        std::rethrow_exception(std::move(error));
    } catch (const std::exception &e) {
        qWarning().noquote() << core::classNameOf(e) << ":" << QString::fromUtf8(e.what());
    } catch (...) {
        qWarning() << "unknown exception";
    }
}

// An abort is how a handler silently refuses an operation: it ends there and nobody reports it.
bool isSilentAbort(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const core::EAbort &) {
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace

ExceptionHandler setApplicationExceptionHandler(ExceptionHandler handler)
{
    return std::exchange(currentHandler(), std::move(handler));
}

void handleException(std::exception_ptr error, QObject *sender)
{
    if (isSilentAbort(error))
        return;
    if (!currentHandler()) {
        logUnhandled(std::move(error));
        return;
    }
    try {
        currentHandler()(std::move(error), sender);
    } catch (...) {
        // The handler itself failed: there is nobody left to report to but the log.
        logUnhandled(std::current_exception());
    }
}

Application::Application(int &argc, char **argv) : QApplication(argc, argv)
{
    installQtGermanTranslation();
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        handleException(std::current_exception(), receiver);
        return false;
    }
}

} // namespace forms
