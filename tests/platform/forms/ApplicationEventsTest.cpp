/*
 * Tests an application-wide event hook. While an ApplicationEvents object exists, its OnMessage
 * signal sees events for any widget before the widget does, and setting handled to true stops the
 * event there.
 */
#include "platform/forms/ApplicationEvents.h"

#include <QLineEdit>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

TEST(ApplicationEventsTest, seesEventsOfEveryWidgetAndCanKeepThemFromIt)
{
    QLineEdit edit;
    auto events = std::make_unique<forms::ApplicationEvents>();
    QList<QObject *> wheelReceivers;
    QObject::connect(events.get(), &forms::ApplicationEvents::OnMessage,
                     [&](QObject *receiver, QEvent *event, bool &handled) {
                         if (event->type() == QEvent::Wheel)
                             wheelReceivers.append(receiver);
                         // Only key presses are swallowed, so the line edit never receives the
                         // typed characters.
                         handled = event->type() == QEvent::KeyPress;
                     });
    QTest::keyClicks(&edit, QStringLiteral("ab"));
    EXPECT_EQ(edit.text(), "") << "the keys were handled by the hook";

    QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), {}, QPoint(0, 120), Qt::NoButton, {},
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&edit, &wheel);
    // The wheel event is reported exactly once, with the edit as receiver.
    EXPECT_EQ(wheelReceivers, QList<QObject *>{&edit});

    // Destroying the hook removes it, and the same keys then reach the edit.
    events.reset();
    QTest::keyClicks(&edit, QStringLiteral("ab"));
    EXPECT_EQ(edit.text(), "ab") << "gone with the hook";
}
