/*
 * Tests the login dialog's short-name edit and login button by typing into the real widget with
 * synthetic key events. Before each test the fixture shows the form and focuses the edit, so key
 * clicks land where a user's would. Covered typing rules: letters are upper-cased one character at
 * a time, blanks are dropped, at most five characters are allowed, and characters outside the
 * basic plane are refused with one error box. Modal tests hide the form, run their action from a
 * zero-delay timer inside ShowModal's loop, and then check the result code and sID().
 */
#include "app/forms/FormLogin.h"

#include "controls/KolmButton.h"
#include "platform/forms/Edit.h"
#include "tests/controls/WidgetRendering.h"
#include "tests/support/MessageBoxRecorder.h"

#include <QDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

class FormLoginTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        edit().setFocus();
    }

    forms::Edit &edit() { return *form.findChild<forms::Edit *>(QStringLiteral("EditLoginID")); }
    TKolmButton &button() { return *form.findChild<TKolmButton *>(QStringLiteral("ButtonLogin")); }

    // Each character by the key that types it.
    void type(const QString &keys)
    {
        // Qt key codes for letters equal their upper-case code point, so "a" is sent as Key_A with
        // the text "a", and a blank is sent as Key_Space.
        for (const QChar key : keys)
            QTest::sendKeyEvent(QTest::Click, &edit(), Qt::Key(key.toUpper().unicode()),
                                QString(key), Qt::NoModifier);
    }
    void typeEmoji()
    {
        // The emoji has no Qt key code, so it arrives only in the event's text.
        QTest::sendKeyEvent(QTest::Click, &edit(), Qt::Key_unknown, emoji, Qt::NoModifier);
    }

    // Shows the dialog modally, lets `action` run inside its loop and answers its result.
    int showModalWhile(const std::function<void()> &action)
    {
        // Undoes SetUp's show so that ShowModal starts from a hidden form.
        form.hide();
        QTimer::singleShot(0, &form, action);
        // A dialog the action leaves open would hang the test: close it as the frame would.
        QTimer::singleShot(2000, &form, [this] { form.reject(); });
        return form.ShowModal();
    }

    // It lies outside the basic plane, so the QString holds it as a surrogate pair of two QChars.
    const QString emoji = QStringLiteral("🌶");
    TFormLogin form;
};

TEST_F(FormLoginTest, typedLettersBecomeUpperCaseAndBlanksAreDropped)
{
    type(QStringLiteral("ab c"));
    EXPECT_EQ(edit().text(), QStringLiteral("ABC"));
    // Two letters plus a dropped blank put the caret after the third character.
    EXPECT_EQ(edit().cursorPosition(), 3);
    EXPECT_TRUE(button().isEnabled());
}

// Upper-cased character by character: "ß" has no single upper-case character and stays, so
// five typed characters stay five.
TEST_F(FormLoginTest, eszettStaysAsTyped)
{
    type(QStringLiteral("abcdß"));
    EXPECT_EQ(edit().text(), QStringLiteral("ABCDß"));
    // ABCDß already has five characters, so the sixth is refused by the MaxLength of 5.
    type(QStringLiteral("e"));
    EXPECT_EQ(edit().text(), QStringLiteral("ABCDß"));
}

// The database cannot store characters outside Unicode's basic plane: typed or pasted, they
// are refused at once with a message, and the rest of the text stays.
TEST_F(FormLoginTest, charactersTheDatabaseCannotHoldAreRefusedAsTyped)
{
    // Each case starts from "AB" and applies one input with a refused character: a typed emoji, a
    // pasted "c" plus emoji whose c is kept, or an emoji typed after "cd" as the fifth character.
    const struct
    {
        const char *name;
        std::function<void()> input;
        QString left;
    } cases[] = {
        {"getippt", [this] { typeEmoji(); }, "AB"},
        {"eingefügt", [this] { edit().insert("c" + emoji); }, "ABC"},
        {"als fünftes Zeichen",
         [this] {
             type("cd");
             typeEmoji();
         },
         "ABCD"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        edit().clear();
        type("ab");
        // Created after the "ab" typing, so it counts only boxes raised by the case's own input.
        MessageBoxRecorder boxes;
        c.input();
        EXPECT_EQ(edit().text(), c.left);
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.last().text, "Das Kürzel enthält Zeichen, die die Datenbank nicht "
                                     "speichern kann (zum Beispiel Emojis).");
        EXPECT_EQ(boxes.last().type, forms::mtError);
    }
}

TEST_F(FormLoginTest, textSetByTheProgramIsUpperCasedWithTheCaretAtItsEnd)
{
    edit().setText(QStringLiteral("xy"));
    EXPECT_EQ(edit().text(), QStringLiteral("XY"));
    EXPECT_EQ(edit().cursorPosition(), 2);
}

TEST_F(FormLoginTest, theButtonNeedsTwoCharacters)
{
    // Empty edit is disabled, one letter still disabled, two letters enabled, and Backspace back
    // to one letter disables it again.
    EXPECT_FALSE(button().isEnabled());
    type(QStringLiteral("a"));
    EXPECT_FALSE(button().isEnabled());
    type(QStringLiteral("b"));
    EXPECT_TRUE(button().isEnabled());
    QTest::keyClick(&edit(), Qt::Key_Backspace);
    EXPECT_FALSE(button().isEnabled());
}

TEST_F(FormLoginTest, aSixthCharacterCannotBeTyped)
{
    type(QStringLiteral("abcdef"));
    EXPECT_EQ(edit().text(), QStringLiteral("ABCDE"));
}

TEST_F(FormLoginTest, enterWithOneCharacterDoesNothing)
{
    // The action rejects the form itself, so mrCancel comes from that reject and not from the 2000
    // ms timer.
    const int result = showModalWhile([this] {
        type(QStringLiteral("a"));
        QTest::keyClick(&edit(), Qt::Key_Return);
        // Lets events run for 50 ms, so a close triggered by Return would already show before
        // visibility is checked.
        QTest::qWait(50);
        EXPECT_TRUE(form.isVisible());
        form.reject();
    });
    EXPECT_EQ(result, forms::mrCancel);
    EXPECT_TRUE(form.sID().isEmpty());
}

TEST_F(FormLoginTest, enterConfirmsTheShortName)
{
    const int result = showModalWhile([this] {
        type(QStringLiteral("abc"));
        QTest::keyClick(&edit(), Qt::Key_Enter);
    });
    // Key_Enter, the keypad key, accepts the dialog like the button does and yields its mrGoOn.
    EXPECT_EQ(result, forms::mrGoOn);
    EXPECT_EQ(form.sID(), QStringLiteral("ABC"));
}

TEST_F(FormLoginTest, clickingLoginConfirmsTheShortName)
{
    const int result = showModalWhile([this] {
        type(QStringLiteral("xy"));
        QTest::mouseClick(&button(), Qt::LeftButton);
    });
    EXPECT_EQ(result, forms::mrGoOn);
    EXPECT_EQ(form.sID(), QStringLiteral("XY"));
}

TEST_F(FormLoginTest, closingByTheFrameDoesNotLogIn)
{
    const int result = showModalWhile([this] {
        type(QStringLiteral("abc"));
        form.close();
    });
    // Only a result other than mrGoOn is required; which code a frame close gives is not pinned
    // down.
    EXPECT_NE(result, forms::mrGoOn);
    EXPECT_TRUE(form.sID().isEmpty());
}

TEST_F(FormLoginTest, isAFixedDialogWithTheDesignedClientArea)
{
    EXPECT_EQ(form.size(), QSize(325, 163));
    // Equal minimum and maximum sizes keep the dialog from being resized.
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Zambrino - Login"));
    EXPECT_EQ(button().ModalResult(), forms::mrGoOn);
    EXPECT_EQ(edit().MaxLength(), 5);
}

// The dialog as a user sees it with a short name typed: login-dialog.png.
TEST_F(FormLoginTest, renders)
{
    type(QStringLiteral("abcdß"));
    const QImage picture = renderWidget(form);
    const QString folder = QStringLiteral(ZMB_TEST_OUTPUT_DIR);
    QDir().mkpath(folder);
    EXPECT_TRUE(picture.save(folder + QStringLiteral("/login-dialog.png")));
    // Checks that the pixel at x 200, y 4, near the top of the client area, is white.
    EXPECT_EQ(picture.pixelColor(200, 4), QColor(Qt::white));
}

} // namespace
