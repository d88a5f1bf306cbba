/*
 * A local single-shot timer calls exit(99) after the limit unless exec has already returned.
 */
#include "tests/support/ProgramLoop.h"

#include <QCoreApplication>
#include <QTimer>

int runTheProgramLoop(std::chrono::milliseconds limit)
{
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    guard.start(limit);
    return QCoreApplication::exec();
}
