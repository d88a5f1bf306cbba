/*
 * Checks makeMessageRequest, which turns a text, a dialog type, a button set, a requested default
 * and a caption into a MessageRequest with a chosen default and escape button. It also checks
 * MessageBox, which builds a Qt message box from such a request and blocks in run() until a button
 * gives the modal result. showMessageDialog is exercised through MessageBoxRecorder, which answers
 * from a queue and keeps each request. Keys and clicks are sent from zero-delay timers, because
 * run() only returns once the box is closed.
 */
#include "platform/forms/MessageDialog.h"
#include "platform/forms/BusyCursor.h"
#include "platform/forms/MessageBox.h"
#include "tests/support/MessageBoxRecorder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

using namespace forms;

namespace {

// One row of the table: the buttons offered, the default asked for, and the default and escape
// buttons expected, where nullopt means the box has none.
struct ButtonCase
{
    TMsgDlgButtons buttons;
    TMsgDlgBtn requestedDefault;
    std::optional<TMsgDlgBtn> defaultButton;
    std::optional<TMsgDlgBtn> escapeButton;
};

void pressKeyLater(QWidget *target, Qt::Key key)
{
    // The timer fires only once the event loop runs, which is inside run(), so the key reaches the
    // box while it is shown.
    QTimer::singleShot(0, target, [target, key] {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
    });
}

} // namespace

TEST(MessageDialogTest, defaultButtonOnlyWhenHeldAndEscapeButtonByPrecedence)
{
    // Traced rows: mbOK asked for but not offered gives no default. Cancel wins the escape role
    // over both No and OK, a lone OK also serves as escape, and Abort, Retry and Ignore give no
    // escape button at all.
    const std::vector<ButtonCase> cases = {
        {{mbYes, mbNo}, mbOK, std::nullopt, mbNo},
        {{mbYes, mbNo}, mbNo, mbNo, mbNo},
        {{mbOK, mbCancel}, mbOK, mbOK, mbCancel},
        {{mbYes, mbNo, mbCancel}, mbYes, mbYes, mbCancel},
        {{mbOK}, mbOK, mbOK, mbOK},
        {{mbAbort, mbRetry, mbIgnore}, mbOK, std::nullopt, std::nullopt},
    };
    for (const ButtonCase &c : cases) {
        const MessageRequest request =
            makeMessageRequest(QStringLiteral("t"), mtWarning, c.buttons, c.requestedDefault, {});
        EXPECT_EQ(request.defaultButton, c.defaultButton);
        EXPECT_EQ(request.escapeButton, c.escapeButton);
    }
}

TEST(MessageDialogTest, emptyCaptionTakesTheCaptionOfTheType)
{
    const std::vector<std::pair<TMsgDlgType, QString>> cases = {
        {mtWarning, QStringLiteral("Warnung")},
        {mtError, QStringLiteral("Fehler")},
        {mtInformation, QStringLiteral("Informationen")},
        {mtConfirmation, QStringLiteral("Bestätigen")},
    };
    for (const auto &[type, caption] : cases)
        EXPECT_EQ(makeMessageRequest({}, type, {mbOK}, mbOK, {}).caption, caption);
    // A caption that is given is kept as it is, whatever the type.
    EXPECT_EQ(makeMessageRequest({}, mtError, {mbOK}, mbOK, QStringLiteral("Eigen")).caption,
              QStringLiteral("Eigen"));
}

TEST(MessageDialogTest, realBoxShowsGermanTextsWithoutDefaultWhenOkIsMissing)
{
    MessageBox box(
        makeMessageRequest(QStringLiteral("Löschen?"), mtWarning, {mbYes, mbNo}, mbOK, {}));
    EXPECT_EQ(box.windowTitle(), QStringLiteral("Warnung"));
    EXPECT_EQ(box.text(), QStringLiteral("Löschen?"));
    EXPECT_EQ(box.icon(), QMessageBox::Warning);
    EXPECT_EQ(box.buttons().size(), 2);
    EXPECT_EQ(box.buttonFor(mbYes)->text(), QStringLiteral("&Ja"));
    EXPECT_EQ(box.buttonFor(mbNo)->text(), QStringLiteral("&Nein"));
    // The requested default mbOK is not among Yes and No, so no button reacts to Enter.
    EXPECT_EQ(box.defaultButton(), nullptr);
    EXPECT_EQ(box.escapeButton(), box.buttonFor(mbNo));

    MessageBox okCancel(
        makeMessageRequest(QStringLiteral("x"), mtError, {mbOK, mbCancel}, mbOK, {}));
    EXPECT_EQ(okCancel.buttonFor(mbOK)->text(), QStringLiteral("OK"));
    EXPECT_EQ(okCancel.buttonFor(mbCancel)->text(), QStringLiteral("Abbrechen"));
    EXPECT_EQ(okCancel.defaultButton(), okCancel.buttonFor(mbOK));
}

TEST(MessageDialogTest, realBoxAnswersWithTheModalResultOfItsButtons)
{
    MessageBox escaped(makeMessageRequest(QStringLiteral("?"), mtWarning, {mbYes, mbNo}, mbNo, {}));
    // Escape closes the box through its escape button mbNo, so run() returns that button's result,
    // mrNo.
    pressKeyLater(&escaped, Qt::Key_Escape);
    EXPECT_EQ(escaped.run(), mrNo);

    MessageBox clicked(makeMessageRequest(QStringLiteral("?"), mtWarning, {mbYes, mbNo}, mbNo, {}));
    QTimer::singleShot(0, &clicked, [&clicked] { clicked.buttonFor(mbYes)->click(); });
    EXPECT_EQ(clicked.run(), mrYes);
}

TEST(MessageDialogTest, aBoxAskedWhileTheHourglassShowsHasTheNormalPointer)
{
    // The BusyCursor keeps a wait cursor as the application's override cursor for as long as it
    // lives.
    const BusyCursor busy;
    MessageBox box(makeMessageRequest(QStringLiteral("?"), mtWarning, {mbYes, mbNo}, mbNo, {}));
    std::optional<Qt::CursorShape> whileAsked;
    QTimer::singleShot(0, &box, [&box, &whileAsked] {
        whileAsked = QGuiApplication::overrideCursor()->shape();
        box.buttonFor(mbYes)->click();
    });
    EXPECT_EQ(box.run(), mrYes);
    // While the box is shown the override is the arrow, and after run() returns the wait cursor is
    // back.
    EXPECT_EQ(whileAsked, Qt::ArrowCursor);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
}

TEST(MessageDialogTest, withoutEscapeButtonEscapeDoesNotCloseTheBox)
{
    MessageBox box(
        makeMessageRequest(QStringLiteral("?"), mtError, {mbAbort, mbRetry, mbIgnore}, mbOK, {}));
    pressKeyLater(&box, Qt::Key_Escape);
    // After 20 ms the Escape key has been handled, yet the box is still open. The Retry click is
    // then the only way run() returns.
    QTimer::singleShot(20, &box, [&box] {
        EXPECT_TRUE(box.isVisible());
        box.buttonFor(mbRetry)->click();
    });
    EXPECT_EQ(box.run(), mrRetry);
}

TEST(MessageDialogTest, givenEdgesReplaceTheDefaultPlacement)
{
    MessageRequest request =
        makeMessageRequest(QStringLiteral("x"), mtInformation, {mbOK}, mbOK, {});
    // Given x and y become the top-left corner of the shown box instead of the default placement.
    request.x = 40;
    request.y = 60;
    MessageBox box(request);
    box.show();
    EXPECT_EQ(box.pos(), QPoint(40, 60));
    box.close();
}

TEST(MessageDialogTest, recorderAnswersQueuedThenLikeAUserPressingEnterOrEscape)
{
    MessageBoxRecorder boxes;
    boxes.answer(mrYes);
    const auto ask = [](TMsgDlgButtons buttons, TMsgDlgBtn defaultButton) {
        return showMessageDialog(makeMessageRequest(QStringLiteral("Frage"), mtConfirmation,
                                                    buttons, defaultButton, {}));
    };
    // The one queued answer, mrYes, is used here. The later questions behave like a user pressing
    // a key.
    EXPECT_EQ(ask({mbYes, mbNo}, mbNo), mrYes);
    // Enter picks the default button, Yes.
    EXPECT_EQ(ask({mbYes, mbNo}, mbYes), mrYes);
    // There is no default because mbOK is not offered, so Escape picks No.
    EXPECT_EQ(ask({mbYes, mbNo}, mbOK), mrNo);
    EXPECT_EQ(ask({mbOK, mbCancel}, mbOK), mrOk);
    // Each of the four questions is recorded, and the last one keeps its text, the caption taken
    // from mtConfirmation and its buttons.
    ASSERT_EQ(boxes.count(), 4);
    EXPECT_EQ(boxes.last().text, QStringLiteral("Frage"));
    EXPECT_EQ(boxes.last().caption, QStringLiteral("Bestätigen"));
    EXPECT_EQ(boxes.last().buttons, (TMsgDlgButtons{mbOK, mbCancel}));
}
