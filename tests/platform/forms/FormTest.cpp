/*
 * Tests how a Form behaves while it is shown modally: ModalResult set by buttons and handlers,
 * Escape and Enter, key preview, enter and exit events of the active control, timers, and where
 * exceptions from handlers go. TestForm forwards its KeyDown and KeyPress overrides to
 * std::function fields, so that each test can watch or change keys. whenShown queues a step with a
 * zero timer, so the step runs only once ShowModal's own loop is processing events. Most tests
 * then call ShowModal and compare the result it returns.
 */
#include "platform/forms/Form.h"
#include "platform/forms/Button.h"
#include "platform/forms/ExceptionRouting.h"
#include "platform/forms/Focus.h"
#include "tests/support/ModalWindowAnswer.h"
#include "tests/support/RealMessageBoxes.h"

#include <QApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using namespace forms;

namespace {

class TestForm : public Form
{
public:
    // Empty unless a test sets it, and the override then does nothing; the handler may change the
    // key it gets by reference.
    std::function<void(int &, Qt::KeyboardModifiers)> keyDown;
    std::function<void(QChar &)> keyPress;

protected:
    void KeyDown(int &key, Qt::KeyboardModifiers shift) override
    {
        if (keyDown)
            keyDown(key, shift);
    }
    void KeyPress(QChar &key) override
    {
        if (keyPress)
            keyPress(key);
    }
};

// Runs the step once the form's modal loop is running.
void whenShown(Form &form, std::function<void()> step)
{
    // The form is the timer's context object, so the step is dropped if the form is destroyed
    // first.
    QTimer::singleShot(0, &form, std::move(step));
}

} // namespace

TEST(FormTest, theButtonsModalResultIsSetBeforeItsHandlerWhichMayChangeIt)
{
    TestForm form;
    auto *button = new Button(&form);
    button->setModalResult(mrOk);
    int seenInHandler = -1;
    QObject::connect(button, &Button::OnClick, [&] {
        // The handler reads mrOk here, because the button sets the form's result before OnClick is
        // emitted.
        seenInHandler = form.ModalResult();
        // The handler's own result replaces the button's, and ShowModal returns mrGoOn.
        form.setModalResult(mrGoOn);
    });
    whenShown(form, [&] { QTest::mouseClick(button, Qt::LeftButton); });

    EXPECT_EQ(form.ShowModal(), mrGoOn);
    EXPECT_EQ(seenInHandler, mrOk);
}

TEST(FormTest, aHandlerThatClearsTheModalResultKeepsTheFormOpen)
{
    TestForm form;
    auto *button = new Button(&form);
    button->setModalResult(mrOk);
    // A handler that clears the result back to mrNone must keep the form open.
    QObject::connect(button, &Button::OnClick, [&] { form.setModalResult(mrNone); });
    bool openAfterClick = false;
    whenShown(form, [&] {
        button->Click();
        // Processing events lets any pending close happen before visibility is checked.
        QCoreApplication::processEvents();
        openAfterClick = form.isVisible();
        // Closing through the frame ends the loop with mrCancel.
        form.close();
    });

    EXPECT_EQ(form.ShowModal(), mrCancel) << "closing by the frame cancels";
    EXPECT_TRUE(openAfterClick);
}

TEST(FormTest, aMessageBoxOfTheHandlerIsAnsweredWithTheFormStillShown)
{
    TestForm form;
    auto *button = new Button(&form);
    button->setModalResult(mrOk);
    RealMessageBoxes boxes;
    bool shownWhileAsked = false;
    QObject::connect(button, &Button::OnClick, [] {
        showMessageDialog(
            makeMessageRequest(QStringLiteral("Sicher?"), mtConfirmation, {mbOK}, mbOK, QString()));
    });
    whenShown(form, [&] {
        // The click opens the message box in a nested loop; the second callback answers it while
        // the form's loop waits underneath.
        answerModalWindow<MessageBox>([&] { QTest::mouseClick(button, Qt::LeftButton); },
                                      [&](MessageBox &box) {
                                          shownWhileAsked = form.isVisible();
                                          // Return picks the default button mbOK; after the box
                                          // closes, the button's mrOk ends the form.
                                          QTest::keyClick(&box, Qt::Key_Return);
                                      });
    });

    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_TRUE(shownWhileAsked);
}

TEST(FormTest, escapeAndEnterDoNothingUnlessTheFormHandlesThem)
{
    TestForm form;
    auto *edit = new QLineEdit(&form);
    auto *button = new Button(&form);
    // A default button that Enter still must not click.
    button->setDefault(true);
    int clicks = 0;
    QObject::connect(button, &Button::OnClick, [&] { ++clicks; });
    bool openAfterKeys = false;
    whenShown(form, [&] {
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Escape);
        QTest::keyClick(edit, Qt::Key_Return);
        QCoreApplication::processEvents();
        openAfterKeys = form.isVisible();
        // The form is ended with mrAbort, which tells this end apart from any close that Escape
        // could have caused.
        form.setModalResult(mrAbort);
    });

    EXPECT_EQ(form.ShowModal(), mrAbort);
    EXPECT_TRUE(openAfterKeys);
    EXPECT_EQ(clicks, 0);
}

TEST(FormTest, escapeHandledByTheFormClicksItsCancelButton)
{
    TestForm form;
    // With key preview the form's KeyDown sees the Escape pressed in the edit before the edit
    // does.
    form.setKeyPreview(true);
    auto *edit = new QLineEdit(&form);
    auto *cancel = new Button(&form);
    cancel->setModalResult(mrCancel);
    form.keyDown = [&](int &key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Escape)
            cancel->Click();
    };
    whenShown(form, [&] {
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Escape);
    });

    EXPECT_EQ(form.ShowModal(), mrCancel);
}

TEST(FormTest, keyPreviewSeesKeysFirstAndCanKeepThemFromTheControl)
{
    TestForm form;
    auto *edit = new QLineEdit(&form);
    QList<int> keys;
    form.keyDown = [&](int &key, Qt::KeyboardModifiers) {
        keys << key;
        // Setting the key to 0 drops it, so the edit never gets the 'a'.
        if (key == Qt::Key_A)
            key = 0;
    };
    form.keyPress = [&](QChar &key) {
        // A null character drops the key in the second phase: 'c' still reaches keyDown but is not
        // typed.
        if (key == u'c')
            key = QChar();
    };
    form.show();
    edit->setFocus();

    QTest::keyClick(edit, Qt::Key_B);
    EXPECT_TRUE(keys.isEmpty()) << "without key preview the form sees no control's keys";

    // The 'b' typed before this call was not recorded; "abcd" then types "bd", so the edit holds
    // "b" + "bd" = "bbd".
    form.setKeyPreview(true);
    QTest::keyClicks(edit, QStringLiteral("abcd"));
    QTest::keyClick(edit, Qt::Key_Enter, Qt::KeypadModifier);

    EXPECT_EQ(edit->text(), QStringLiteral("bbd"));
    EXPECT_EQ(keys, (QList<int>{Qt::Key_A, Qt::Key_B, Qt::Key_C, Qt::Key_D, Qt::Key_Return}))
        << "each key once, the keypad's Enter as Return";
}

TEST(FormTest, activeControlChangesOnlyWithinTheWindow)
{
    // Enter and exit events of active controls are only checked after this call.
    trackActiveControls();
    TestForm form;
    auto *first = new QLineEdit(&form);
    auto *second = new QLineEdit(&form);
    QStringList log;
    // Logs enter and exit by object name and returns false, so the edits still get the events.
    struct Recorder : QObject
    {
        QStringList *log;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == ActiveControlEvent::enterType())
                *log << QStringLiteral("enter ") + watched->objectName();
            if (event->type() == ActiveControlEvent::exitType())
                *log << QStringLiteral("exit ") + watched->objectName();
            return false;
        }
    } recorder;
    recorder.log = &log;
    first->setObjectName(QStringLiteral("first"));
    second->setObjectName(QStringLiteral("second"));
    first->installEventFilter(&recorder);
    second->installEventFilter(&recorder);

    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    first->setFocus();
    second->setFocus();
    EXPECT_EQ(log, (QStringList{"enter first", "exit first", "enter second"}));

    log.clear();
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // Coming back to the form restores the focus to the second edit without logging any exit or
    // enter.
    EXPECT_EQ(QApplication::focusWidget(), second);
    EXPECT_TRUE(log.isEmpty()) << "switching windows leaves and enters nothing: "
                               << log.join(", ").toStdString();
}

TEST(FormTest, timersTickWhileTheFormIsShownModally)
{
    TestForm form;
    QTimer timer;
    int ticks = 0;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        // Stopped at once: a slow run could otherwise tick again before the loop ends.
        if (++ticks == 3) {
            timer.stop();
            form.setModalResult(mrOk);
        }
    });
    // A 1 ms timer: it ticks only if ShowModal's loop processes timer events.
    timer.start(1);
    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_EQ(ticks, 3);
}

TEST(FormTest, anExceptionFromAClickHandlerGoesToTheApplicationsHandler)
{
    QObject *reportedSender = nullptr;
    // The previous handler is kept and put back after the click, so later tests see the
    // application's handler unchanged.
    const auto previous = setApplicationExceptionHandler(
        [&](std::exception_ptr, QObject *sender) { reportedSender = sender; });
    TestForm form;
    auto *button = new Button(&form);
    QObject::connect(button, &Button::OnClick, [] { throw std::runtime_error("Handler"); });
    // The form is never shown; the throw must not escape mouseClick, and the handler receives the
    // button as sender.
    QTest::mouseClick(button, Qt::LeftButton);
    setApplicationExceptionHandler(previous);
    EXPECT_EQ(reportedSender, button);
}

// A result set while a handler of the form runs a nested loop ends the form when its own loop is
// about to wait again, outside any event: what the form's end raises there (done, its overrides,
// the finished and accepted slots) still goes to the application's handler, and the form ends.
TEST(FormTest, anExceptionWhileTheFormEndsAfterANestedLoopGoesToTheApplicationsHandler)
{
    QObject *reportedSender = nullptr;
    const auto previous = setApplicationExceptionHandler(
        [&](std::exception_ptr, QObject *sender) { reportedSender = sender; });
    TestForm form;
    // Emitting accepted raises, at the point where the form ends.
    QObject::connect(&form, &QDialog::accepted, [] { throw std::runtime_error("accepted"); });
    whenShown(form, [&] {
        form.setModalResult(mrOk);
        QEventLoop nested;
        QTimer::singleShot(0, &nested, &QEventLoop::quit);
        // The nested loop quits on its first pass, after the result has been set inside it.
        nested.exec();
    });

    int result = mrNone;
    // ShowModal must not let the exception out; it still returns the result that was set.
    EXPECT_NO_THROW(result = form.ShowModal());
    setApplicationExceptionHandler(previous);
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(reportedSender, &form);
}
