#include "tests/support/RealMessageBoxes.h"

#include <QApplication>

#include <utility>

#include <gtest/gtest.h>

namespace {

constexpr int pollInterval = 10;
constexpr int pollsUntilGivenUp = 500;

} // namespace

RealMessageBoxes::RealMessageBoxes() : m_previous(forms::setMessageResponder({}))
{
    m_poll.setInterval(pollInterval);
    QObject::connect(&m_poll, &QTimer::timeout, [this] { poll(); });
}

RealMessageBoxes::~RealMessageBoxes()
{
    if (m_step)
        ADD_FAILURE() << "no message box opened";
    forms::setMessageResponder(std::move(m_previous));
}

void RealMessageBoxes::whenOpen(std::function<void(forms::MessageBox &)> step)
{
    m_step = std::move(step);
    m_pollsLeft = pollsUntilGivenUp;
    m_poll.start();
}

void RealMessageBoxes::poll()
{
    auto *box = qobject_cast<forms::MessageBox *>(QApplication::activeModalWidget());
    if (!box) {
        if (--m_pollsLeft > 0)
            return;
        m_poll.stop();
        m_step = nullptr;
        ADD_FAILURE() << "no message box opened";
        return;
    }
    m_poll.stop();
    QCoreApplication::processEvents();
    std::exchange(m_step, nullptr)(*box);
}
