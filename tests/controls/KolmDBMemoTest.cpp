/*
 * Drives a TKolmDBMemo bound through the fixture's data source. The tests cover how a blob field's
 * placeholder gives way to its contents, how read-only blocks editing and the modified frame, the
 * edit cycle of a field that is not a blob, and how a failing write-back takes the focus back.
 * boundMemo places each memo in the test window and sets AutoDisplay before binding the source and
 * field.
 */
#include "controls/KolmDBMemo.h"
#include "tests/controls/DataAwareTesting.h"

using db::DataSetState;
using forms::TColor;

namespace {

class KolmDBMemoTest : public DataAwareControlTest
{
protected:
    // With autoDisplay false, a blob field shows its name in parentheses until Enter or a double
    // click loads it.
    TKolmDBMemo *boundMemo(const QString &fieldName, bool autoDisplay = true)
    {
        auto *memo = new TKolmDBMemo(&window.window);
        memo->setGeometry(10, 10, 185, 89);
        memo->setAutoDisplay(autoDisplay);
        memo->setDataSource(&source);
        memo->setDataField(fieldName);
        memo->show();
        return memo;
    }
};

} // namespace

TEST_F(KolmDBMemoTest, aBlobFieldShowsItsPlaceholderUntilTheMemoIsLoaded)
{
    BeepCounter beeps;
    TKolmDBMemo *memo = boundMemo(QStringLiteral("NOTIZ"), false);
    EXPECT_EQ(memo->toPlainText(), "(NOTIZ)");
    window.focus(memo);
    // Until the contents are loaded, typed characters and Backspace are swallowed silently: no
    // beep, no change to the text and no editing.
    QTest::keyClicks(memo, QStringLiteral("ab"));
    QTest::keyClick(memo, Qt::Key_Backspace);
    EXPECT_EQ(memo->toPlainText(), "(NOTIZ)") << "every key is dropped";
    EXPECT_EQ(beeps.count, 0);
    EXPECT_EQ(dishes.state(), DataSetState::Browse);

    // Enter loads the contents but neither starts editing nor inserts a line break.
    QTest::keyClick(memo, Qt::Key_Return);
    EXPECT_EQ(memo->toPlainText(), "Teig vom Vortag") << "Enter loads it and goes no further";
    EXPECT_EQ(dishes.state(), DataSetState::Browse);
    memo->moveCursor(QTextCursor::End);
    // Once the contents are loaded, a typed character starts editing, and leaving writes the
    // memo's text back.
    QTest::keyClicks(memo, QStringLiteral("!"));
    EXPECT_EQ(dishes.state(), DataSetState::Edit);
    window.leave();
    EXPECT_EQ(field(u"NOTIZ").text(), "Teig vom Vortag!");

    // Cancel reverts to the placeholder; a double click on the viewport, where a scroll area
    // receives its mouse events, loads the contents again.
    dishes.cancel();
    EXPECT_EQ(memo->toPlainText(), "(NOTIZ)");
    QTest::mouseDClick(memo->viewport(), Qt::LeftButton);
    EXPECT_EQ(memo->toPlainText(), "Teig vom Vortag") << "a double click loads it too";
    // Moving to the next row unloads the contents; turning AutoDisplay on loads the current row's
    // value at once, here an empty one.
    dishes.next();
    EXPECT_EQ(memo->toPlainText(), "(NOTIZ)");
    memo->setAutoDisplay(true);
    EXPECT_EQ(memo->toPlainText(), "");
}

TEST_F(KolmDBMemoTest, readOnlyBlocksEditingAndTheModifiedFrame)
{
    TKolmDBMemo *memo = boundMemo(QStringLiteral("BESCHREIBUNG"));
    // Clearing ReadOnly turns ShowModifiedColor back on whatever its earlier value was, and
    // setting ReadOnly turns it off.
    memo->setShowModifiedColor(false);
    memo->setReadOnly(false);
    EXPECT_TRUE(memo->ShowModifiedColor()) << "whatever it was before";

    memo->setReadOnly(true);
    EXPECT_FALSE(memo->ShowModifiedColor());
    EXPECT_EQ(memo->Color(), DefaultEnterReadOnlyColor);
    // Focus does not replace the read-only colour, and typing neither starts editing nor changes
    // the text.
    window.focus(memo);
    EXPECT_EQ(memo->Color(), DefaultEnterReadOnlyColor);
    QTest::keyClicks(memo, QStringLiteral("x"));
    EXPECT_EQ(dishes.state(), DataSetState::Browse);
    EXPECT_EQ(memo->toPlainText(), "mit Käse");

    // Clearing ReadOnly while focused gives the active colour at once.
    memo->setReadOnly(false);
    EXPECT_TRUE(memo->ShowModifiedColor());
    EXPECT_EQ(memo->Color(), DefaultEnterActiveColor);
}

TEST_F(KolmDBMemoTest, editCycleOfAFieldThatIsNoBlob)
{
    TKolmDBMemo *memo = boundMemo(QStringLiteral("BESCHREIBUNG"));
    window.focus(memo);
    memo->moveCursor(QTextCursor::End);
    // In a field that is not a blob, Enter is an ordinary key, and it starts editing.
    QTest::keyClick(memo, Qt::Key_Return);
    EXPECT_EQ(dishes.state(), DataSetState::Edit) << "Enter starts editing";
    QTest::keyClicks(memo, QStringLiteral("und Salami"));
    EXPECT_TRUE(memo->Modified());
    // Escape restores the field's text, dropping both the line break and the typed words.
    QTest::keyClick(memo, Qt::Key_Escape);
    EXPECT_EQ(memo->toPlainText(), "mit Käse");

    memo->moveCursor(QTextCursor::End);
    // Backspace at the end removes the final e, and leaving writes back "mit Käs".
    QTest::keyClick(memo, Qt::Key_Backspace);
    window.leave();
    EXPECT_EQ(field(u"BESCHREIBUNG").text(), "mit Käs");
    dishes.post();
    EXPECT_FALSE(memo->Modified());

    dishes.insert();
    EXPECT_TRUE(memo->Modified()) << "a row being inserted shows as modified";
    EXPECT_EQ(memo->toPlainText(), "");

    // A new active colour is kept for the next focus. A new inactive colour recolours the memo at
    // once, even while it has the focus.
    memo->setEnterActiveColor(forms::clBlue);
    EXPECT_EQ(memo->Color(), DefaultEnterInActiveColor) << "the active colour waits";
    window.focus(memo);
    EXPECT_EQ(memo->Color(), forms::clBlue);
    memo->setEnterInActiveColor(forms::clRed);
    EXPECT_EQ(memo->Color(), forms::clRed) << "the inactive colour comes at once";
}

TEST_F(KolmDBMemoTest, aFailingWriteBackTakesTheFocusBackAndReachesTheHandler)
{
    HandledErrors errors;
    TKolmDBMemo *memo = boundMemo(QStringLiteral("SCHAERFE"));
    window.focus(memo);
    memo->selectAll();
    // The same failing write-back as with the edit: the focus comes back before the report, and
    // the typed text and Edit state remain.
    QTest::keyClicks(memo, QStringLiteral("99999"));
    window.leave();
    ASSERT_EQ(errors.reports.size(), 1);
    EXPECT_EQ(errors.focusAtReport[0], memo);
    EXPECT_TRUE(memo->hasFocus());
    EXPECT_EQ(memo->toPlainText(), "99999");
    EXPECT_EQ(dishes.state(), DataSetState::Edit);
}
