#include "platform/forms/PersonInput.h"

#include "tests/support/ModalWindowAnswer.h"
#include "tests/support/WindowClick.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QShortcut>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <utility>

using forms::FocusArrival;

namespace {

// A window with two edits; the edit that gets the focus notes the mark the person's input has
// then, and how the focus came.
class PersonInputTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        forms::watchPersonInput();
        auto *layout = new QVBoxLayout(&window);
        for (QLineEdit *edit : {&first, &second}) {
            layout->addWidget(edit);
            edit->installEventFilter(&focusWatch);
        }
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // Notes what a control sees when the focus comes to it.
    class FocusWatch : public QObject
    {
    public:
        quint64 markAtFocus = 0;
        FocusArrival arrival = FocusArrival::WithinTheWindow;

    protected:
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::FocusIn) {
                markAtFocus = forms::personInput();
                arrival = forms::focusArrival();
            }
            return false;
        }
    };

    QWidget window;
    QLineEdit first, second;
    FocusWatch focusWatch;
};

} // namespace

// What a press sets off, the focus it moves included, already sees the press counted.
TEST_F(PersonInputTest, APressIsCountedBeforeTheFocusItGivesMoves)
{
    first.setFocus();
    const quint64 before = forms::personInput();
    clickThroughTheWindow(&second);
    ASSERT_TRUE(second.hasFocus());
    EXPECT_EQ(focusWatch.markAtFocus, before + 1);
    EXPECT_EQ(forms::personInput(), before + 1);
}

// Keys, the wheel, a close of the window and shortcuts (which reach no control) are actions; the
// close of a modal box is the answer to the action that opened it.
TEST_F(PersonInputTest, KeysTheWheelAndClosingTheWindowAreActionsClosingABoxIsNot)
{
    const std::pair<const char *, std::function<void()>> actions[] = {
        {"key", [this] { QTest::keyClick(window.windowHandle(), Qt::Key_A); }},
        {"wheel",
         [this] {
             QWheelEvent wheel(QPointF(5, 5), window.mapToGlobal(QPointF(5, 5)), QPoint(),
                               QPoint(0, -120), Qt::NoButton, {}, Qt::NoScrollPhase, false);
             QApplication::sendEvent(window.windowHandle(), &wheel);
         }},
        {"close", [this] { window.close(); }},
    };
    for (const auto &[name, act] : actions) {
        SCOPED_TRACE(name);
        window.show();
        const quint64 before = forms::personInput();
        act();
        EXPECT_GT(forms::personInput(), before);
    }

    window.show();
    QShortcut shortcut(QKeySequence(Qt::ALT | Qt::Key_L), &window);
    std::optional<quint64> markAtShortcut;
    QObject::connect(&shortcut, &QShortcut::activated,
                     [&] { markAtShortcut = forms::personInput(); });
    const quint64 beforeShortcut = forms::personInput();
    QTest::keyClick(window.windowHandle(), Qt::Key_L, Qt::AltModifier);
    ASSERT_TRUE(markAtShortcut.has_value());
    EXPECT_GT(*markAtShortcut, beforeShortcut);

    window.show();
    QDialog box(&window);
    quint64 before = 0;
    answerModalWindow<QDialog>([&] { box.exec(); },
                               [&](QDialog &open) {
                                   before = forms::personInput();
                                   open.close();
                               });
    EXPECT_EQ(forms::personInput(), before);
}

// A tool tip goes away by itself, when its time is up: no action of the person.
TEST_F(PersonInputTest, AToolTipGoingAwayIsNoAction)
{
    QToolTip::showText(window.mapToGlobal(QPoint(5, 5)), QStringLiteral("Hinweis"), &first);
    ASSERT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }, 2000));
    const quint64 before = forms::personInput();
    QToolTip::hideText();
    ASSERT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000));
    QTest::qWait(50);
    EXPECT_EQ(forms::personInput(), before);
}

// The focus that comes back when a modal box of the program closes is given back; the focus that
// comes with the window from another one, and the focus that moves within the window, are not.
TEST_F(PersonInputTest, TheFocusABoxGivesBackIsToldFromTheFocusThatComesWithTheWindow)
{
    first.setFocus();
    QDialog box(&window);
    answerModalWindow<QDialog>([&] { box.exec(); }, [](QDialog &open) { open.accept(); });
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_EQ(focusWatch.arrival, FocusArrival::GivenBack);

    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_EQ(focusWatch.arrival, FocusArrival::WithTheWindow);

    clickThroughTheWindow(&second);
    EXPECT_EQ(focusWatch.arrival, FocusArrival::WithinTheWindow);
}

// A box answered while the window was minimised or hidden gives it nothing back: the window gets
// the focus when the person brings it back, as a window coming from elsewhere does.
TEST_F(PersonInputTest, AWindowBroughtBackAfterABoxWasAnsweredComesWithItsFocus)
{
    const std::pair<const char *, std::function<void()>> aways[] = {
        {"minimised", [this] { window.showMinimized(); }},
        {"hidden", [this] { window.hide(); }},
    };
    for (const auto &[name, away] : aways) {
        SCOPED_TRACE(name);
        first.setFocus();
        away();
        QDialog box(&window);
        answerModalWindow<QDialog>([&] { box.exec(); }, [](QDialog &open) { open.accept(); });
        focusWatch.arrival = FocusArrival::GivenBack;
        window.showNormal();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        EXPECT_EQ(focusWatch.arrival, FocusArrival::WithTheWindow);
    }
}
