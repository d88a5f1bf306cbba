/*
 * Tests the two phases of key handling: KeyDown gets the key code and may drop it, then KeyPress
 * gets each character the key types and may drop that. Parameterized cases check that TypedText
 * turns a key event into the characters of the second phase, including control characters for
 * paste and cut. PhaseEdit wraps Edit, records every character that reaches KeyPress and runs test
 * hooks before the base class. The last test compares when Edit and ComboBox emit OnChange.
 */
#include "platform/forms/KeyPhases.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/Edit.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace forms;

namespace {

// name becomes the test's name, text is what the key event carries, and typed is what TypedText
// must return.
struct TypedCase
{
    const char *name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QString text;
    QString typed;
};

class TypedTextTest : public ::testing::TestWithParam<TypedCase>
{};

// An edit whose two phases a test can watch and steer.
class PhaseEdit : public Edit
{
public:
    // The hooks default to doing nothing, so only tests that set them steer the keys.
    std::function<void(int &)> keyDown = [](int &) {};
    std::function<void(QChar &)> keyPress = [](QChar &) {};
    QString seenCharacters;

protected:
    void KeyDown(int &Key, Qt::KeyboardModifiers Shift) override
    {
        keyDown(Key);
        // The base class runs after the hook, so it sees a key the hook changed or cleared.
        Edit::KeyDown(Key, Shift);
    }
    void KeyPress(QChar &Key) override
    {
        // Characters are recorded before the hook, so dropped characters are recorded too.
        seenCharacters += Key;
        keyPress(Key);
        Edit::KeyPress(Key);
    }
};

// A null QChar is the result that drops the character.
QChar dropWhen(QChar dropped, QChar seen)
{
    return seen == dropped ? QChar() : seen;
}

} // namespace

TEST_P(TypedTextTest, theSecondPhaseGetsTheCharactersTheKeyTypes)
{
    const TypedCase &c = GetParam();
    const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers, c.text);
    EXPECT_EQ(TypedText(event), c.typed);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, TypedTextTest,
    ::testing::Values(
        TypedCase{"letter", Qt::Key_A, Qt::NoModifier, "a", "a"},
        TypedCase{"paste", Qt::Key_V, Qt::ControlModifier, "v", QString(QChar(22))},
        TypedCase{"cut", Qt::Key_X, Qt::ControlModifier | Qt::ShiftModifier, "X",
                  QString(QChar(24))},
        TypedCase{"ctrlEnter", Qt::Key_Return, Qt::ControlModifier, "\r", "\n"},
        TypedCase{"ctrlKeypadEnter", Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier, "\r",
                  "\n"},
        TypedCase{"ctrlBackspace", Qt::Key_Backspace, Qt::ControlModifier, "", QString(QChar(127))},
        TypedCase{"thirdLevel", Qt::Key_Q, Qt::ControlModifier | Qt::AltModifier, "@", "@"},
        TypedCase{"delete", Qt::Key_Delete, Qt::NoModifier, QString(QChar(127)), ""},
        TypedCase{"arrow", Qt::Key_Left, Qt::NoModifier, "", ""}),
    [](const ::testing::TestParamInfo<TypedCase> &info) { return std::string(info.param.name); });

TEST(KeyPhasesTest, aKeyDroppedInTheFirstPhaseNeverReachesTheSecond)
{
    PhaseEdit edit;
    edit.keyDown = [](int &key) {
        // Dropping B in the first phase keeps it away from KeyPress as well as from the text.
        if (key == Qt::Key_B)
            key = 0;
    };
    QTest::keyClicks(&edit, QStringLiteral("abc"));
    EXPECT_EQ(edit.seenCharacters, QStringLiteral("ac"));
    EXPECT_EQ(edit.text(), QStringLiteral("ac"));
}

TEST(KeyPhasesTest, pasteAndCutArriveAsTheirControlCharactersAndCanBeDropped)
{
    PhaseEdit edit;
    QApplication::clipboard()->setText(QStringLiteral("Pizza"));
    // Dropping character 22 stops the paste; 22 is still recorded.
    edit.keyPress = [](QChar &c) { c = dropWhen(QChar(22), c); };
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit.seenCharacters, QString(QChar(22)));
    EXPECT_TRUE(edit.text().isEmpty());

    edit.keyPress = [](QChar &) {};
    // With the no-op hook the same Ctrl+V pastes the clipboard.
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit.text(), QStringLiteral("Pizza"));

    edit.selectAll();
    // With all text selected, dropping character 24 keeps the cut from removing anything.
    edit.keyPress = [](QChar &c) { c = dropWhen(QChar(24), c); };
    QTest::keyClick(&edit, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(edit.text(), QStringLiteral("Pizza"));
    EXPECT_EQ(edit.seenCharacters.right(1), QString(QChar(24)));
}

TEST(KeyPhasesTest, charactersOfAnInputMethodPassTheSecondPhaseOneByOne)
{
    PhaseEdit edit;
    edit.keyPress = [](QChar &c) { c = dropWhen(QChar('x'), c); };
    QInputMethodEvent commit;
    // The commit string ends in a character outside the BMP, a surrogate pair; each UTF-16 unit
    // passes KeyPress on its own, and the dropped 'x' is left out.
    commit.setCommitString(QStringLiteral("axb\U0001F355"));
    QApplication::sendEvent(&edit, &commit);
    EXPECT_EQ(edit.text(), QStringLiteral("ab\U0001F355"));
    EXPECT_EQ(edit.seenCharacters, QStringLiteral("axb\U0001F355"));

    // A pizza whose second half is refused is refused whole.
    edit.clear();
    // Refusing only the low surrogate removes the whole pair, so "axb" remains.
    edit.keyPress = [](QChar &c) { c = c.isLowSurrogate() ? QChar() : c; };
    QApplication::sendEvent(&edit, &commit);
    EXPECT_EQ(edit.text(), QStringLiteral("axb"));
}

TEST(KeyPhasesTest, theEditReportsEveryChangeTheComboBoxOnlyTheUsers)
{
    Edit edit;
    QSignalSpy editChanges(&edit, &Edit::OnChange);
    edit.setText(QStringLiteral("Pizza"));
    QTest::keyClick(&edit, Qt::Key_A);
    // Both setText and the typed key count, making 2.
    EXPECT_EQ(editChanges.count(), 2);

    ComboBox combo;
    combo.addItems({QStringLiteral("Mild"), QStringLiteral("Scharf")});
    QSignalSpy comboChanges(&combo, &ComboBox::OnChange);
    combo.setCurrentIndex(1);
    combo.setEditText(QStringLiteral("Würzig"));
    // Setting the index or the edit text from code emits no OnChange.
    EXPECT_EQ(comboChanges.count(), 0);
    QTest::keyClick(&combo, Qt::Key_A);
    EXPECT_EQ(comboChanges.count(), 1);
    QTest::keyClick(&combo, Qt::Key_Up);
    EXPECT_EQ(comboChanges.count(), 2) << "choosing an entry";

    // As a drop-down list, Down selects the next entry, which is "Scharf", and counts as a change.
    combo.setComboStyle(csDropDownList);
    QTest::keyClick(&combo, Qt::Key_Down);
    EXPECT_EQ(comboChanges.count(), 3);
    EXPECT_EQ(combo.currentText(), QStringLiteral("Scharf"));
}
