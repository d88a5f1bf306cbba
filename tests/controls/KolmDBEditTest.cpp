/*
 * Drives a TKolmDBEdit bound through the fixture's data source to a field of the dishes data set,
 * using simulated keys and focus changes. After each step it checks the data-set state, the
 * field's value, the control's colour and its Modified flag. Each test builds its edits with
 * boundEdit, which also counts OnExit signals in exits, so a test can tell a completed exit from a
 * refused one. The cases run from the first key to the posted row, and cover refused characters,
 * read-only data sets, failing write-backs seen through HandledErrors, and the frame following the
 * data-set state. They also cover right-aligned numbers, the empty-text mask rule and focusing by
 * the data set.
 */
#include "controls/KolmDBEdit.h"
#include "platform/forms/MaskEdit.h"
#include "tests/controls/DataAwareTesting.h"
#include "tests/controls/WidgetRendering.h"

using db::DataSetState;
using forms::TColor;

namespace {

// Sends the euro sign as the event's text with Qt::Key_unknown, because keyClick takes only key
// codes; its code point U+20AC lies above 255.
void typeEuro(QWidget *widget)
{
    QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QStringLiteral("€"), Qt::NoModifier);
}

class KolmDBEditTest : public DataAwareControlTest
{
protected:
    // Creates an edit owned by the test window, so it is deleted with the window, and binds it to
    // fieldName through the fixture's source. top places a second edit below the first (10 and 40
    // in these tests). Every edit's OnExit bumps the shared exits counter, so with two edits the
    // count is their sum.
    TKolmDBEdit *boundEdit(const QString &fieldName, int top = 10)
    {
        auto *edit = new TKolmDBEdit(&window.window);
        edit->setGeometry(10, top, 121, 22);
        edit->setDataSource(&source);
        edit->setDataField(fieldName);
        edit->show();
        QObject::connect(edit, &TKolmDBEdit::OnExit, [this] { ++exits; });
        return edit;
    }

    // Completed OnExit signals from all edits made by boundEdit; an exit refused by a failing
    // write-back leaves it unchanged.
    int exits = 0;
};

} // namespace

TEST_F(KolmDBEditTest, editCycleFromTheFirstKeyToThePostedRow)
{
    TKolmDBEdit *edit = boundEdit(QStringLiteral("GERICHTNAME"));
    EXPECT_EQ(edit->text(), "Pizza");
    EXPECT_EQ(edit->MaxLength(), 45) << "taken from the field";
    EXPECT_TRUE(edit->isReadOnly()) << "the window is writable only while editing";

    window.focus(edit);
    EXPECT_EQ(dishes.state(), DataSetState::Browse) << "entering does not start editing";
    EXPECT_EQ(edit->Color(), DefaultEnterActiveColor);
    // The first key that changes the text starts editing and is inserted at the end, giving
    // "Pizzax"; it also sets Modified.
    QTest::keyClick(edit, Qt::Key_X);
    EXPECT_EQ(dishes.state(), DataSetState::Edit);
    EXPECT_EQ(edit->text(), "Pizzax");
    EXPECT_TRUE(edit->Modified());

    // Escape restores the field's value and selects all of it, but it does not cancel the data
    // set, which stays in Edit.
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(edit->text(), "Pizza") << "Escape reloads the field's value";
    EXPECT_EQ(edit->selectedText(), "Pizza");
    EXPECT_EQ(dishes.state(), DataSetState::Edit);

    // Escape selected the whole text, so typing replaces it with "Calzone".
    QTest::keyClicks(edit, QStringLiteral("Calzone"));
    window.leave();
    EXPECT_EQ(field(u"GERICHTNAME").text(), "Calzone") << "leaving writes back";
    EXPECT_EQ(dishes.state(), DataSetState::Edit);
    EXPECT_TRUE(edit->Modified()) << "the red frame stays until the row is posted";
    EXPECT_EQ(edit->Color(), DefaultEnterInActiveColor);

    // Posting clears Modified; the updates are then applied and row 1 is read back with the new
    // name.
    dishes.post();
    EXPECT_FALSE(edit->Modified());
    EXPECT_EQ(dishes.applyUpdates(0), 0);
    EXPECT_EQ(dish(1, "Gerichtname"), "Calzone");
}

TEST_F(KolmDBEditTest, aCharacterTheFieldRefusesBeepsAndLeavesTheRowAlone)
{
    // PREIS refuses the letter A: there is one beep, and neither the text nor the data-set state
    // changes, so a refused key does not start editing.
    BeepCounter beeps;
    TKolmDBEdit *price = boundEdit(QStringLiteral("PREIS"));
    TKolmDBEdit *name = boundEdit(QStringLiteral("GERICHTNAME"), 40);
    window.focus(price);
    const QString shown = price->text();

    QTest::keyClick(price, Qt::Key_A);
    EXPECT_EQ(beeps.count, 1);
    EXPECT_EQ(dishes.state(), DataSetState::Browse);
    EXPECT_EQ(price->text(), shown);

    // Above 255 a character is not checked and starts nothing: the read-only window refuses it.
    window.focus(name);
    typeEuro(name);
    EXPECT_EQ(dishes.state(), DataSetState::Browse);
    EXPECT_EQ(name->text(), "Pizza");
    EXPECT_EQ(beeps.count, 1);

    // Backspace removes the final a and starts editing; from then on the writable window takes the
    // euro sign like any other character, giving "Pizz€".
    QTest::keyClick(name, Qt::Key_Backspace);
    EXPECT_EQ(dishes.state(), DataSetState::Edit);
    typeEuro(name);
    EXPECT_EQ(name->text(), "Pizz€") << "while editing it is typed";
}

TEST_F(KolmDBEditTest, noKeyStartsEditingWhenTheDataSetCannotBeChanged)
{
    TKolmDBEdit *edit = boundEdit(QStringLiteral("GERICHTNAME"));
    // With the data set read-only, neither typed characters nor Delete start editing, and the text
    // stays.
    dishes.setReadOnly(true);
    window.focus(edit);
    QTest::keyClicks(edit, QStringLiteral("xy"));
    QTest::keyClick(edit, Qt::Key_Delete);
    EXPECT_EQ(dishes.state(), DataSetState::Browse);
    EXPECT_EQ(edit->text(), "Pizza");

    dishes.setReadOnly(false);
    // A read-only edit also blocks editing, and it takes the read-only colour although it has the
    // focus.
    edit->setReadOnly(true);
    QTest::keyClicks(edit, QStringLiteral("xy"));
    EXPECT_EQ(dishes.state(), DataSetState::Browse);
    EXPECT_EQ(edit->Color(), DefaultEnterReadOnlyColor);
    // Clearing the control's ReadOnly alone leaves the window read-only until a key starts
    // editing.
    edit->setReadOnly(false);
    EXPECT_TRUE(edit->isReadOnly()) << "still not editing";
}

TEST_F(KolmDBEditTest, aFailingWriteBackKeepsTheFocusAndReachesTheApplicationsHandler)
{
    // HandledErrors records each error that reaches the application's handler, together with the
    // widget that had the focus at that moment.
    HandledErrors errors;
    TKolmDBEdit *edit = boundEdit(QStringLiteral("SCHAERFE"));
    window.focus(edit);
    edit->selectAll();
    // 99999 replaces the whole text of SCHAERFE with a value whose write-back raises a
    // DatabaseError, so leaving fails.
    QTest::keyClicks(edit, QStringLiteral("99999"));

    // The failed exit puts the focus back first and reports afterwards; the typed text stays
    // selected, OnExit is not emitted and the field keeps its old value 2.
    window.leave();
    ASSERT_EQ(errors.reports.size(), 1);
    EXPECT_TRUE(errors.reports[0].startsWith("DatabaseError: ")) << errors.reports[0].toStdString();
    EXPECT_EQ(errors.focusAtReport[0], edit) << "the focus is back before the report";
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->text(), "99999");
    EXPECT_EQ(edit->selectedText(), "99999");
    EXPECT_EQ(exits, 0);
    EXPECT_EQ(dishes.state(), DataSetState::Edit);
    EXPECT_EQ(field(u"SCHAERFE").text(), "2");

    // The focus is back with 99999 selected, so typing 3 replaces it. This time the write-back
    // succeeds, no new report arrives and the exit counts once.
    QTest::keyClicks(edit, QStringLiteral("3"));
    window.leave();
    EXPECT_EQ(errors.reports.size(), 1);
    EXPECT_EQ(field(u"SCHAERFE").text(), "3");
    EXPECT_EQ(exits, 1);
}

TEST_F(KolmDBEditTest, whenTheFocusCannotComeBackTheErrorIsShownAndTheTypedTextStays)
{
    HandledErrors errors;
    TKolmDBEdit *edit = boundEdit(QStringLiteral("SCHAERFE"));
    window.focus(edit);
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("99999"));

    // Disabling the focused edit moves the focus on with no way to return it, so the error is
    // reported, the exit completes and the typed text stays as pending input.
    edit->setEnabled(false); // moves the focus on
    ASSERT_EQ(errors.reports.size(), 1);
    EXPECT_FALSE(edit->hasFocus());
    EXPECT_EQ(exits, 1) << "the exit is completed";
    EXPECT_EQ(edit->text(), "99999");
    // Posting throws because the rejected value still waits to be written.
    EXPECT_THROW(dishes.post(), core::Exception) << "the value still waits to be written";
}

TEST_F(KolmDBEditTest, twoInvalidEditsDoNotBounceTheFocus)
{
    HandledErrors errors;
    TKolmDBEdit *first = boundEdit(QStringLiteral("SCHAERFE"));
    TKolmDBEdit *second = boundEdit(QStringLiteral("PREIS"), 40);
    // A value typed into the second while the program was in the background was not written.
    window.focus(second);
    second->selectAll();
    QTest::keyClicks(second, QStringLiteral("1,2,3"));
    // The focus moves to the first edit while the application is inactive, so the second edit's
    // exit happens in the background and writes nothing; 1,2,3 stays unwritten.
    forms::ApplicationState::instance().setActive(false);
    window.focus(first);
    forms::ApplicationState::instance().setActive(true);
    first->selectAll();
    QTest::keyClicks(first, QStringLiteral("99999"));

    // Returning to the second edit makes the first edit's write-back fail, and the first edit
    // reclaims the focus. processEvents lets queued focus changes run, which shows the second edit
    // does not pull the focus back and that only one report arrives.
    window.focus(second);
    QApplication::processEvents();
    EXPECT_EQ(errors.reports.size(), 1);
    EXPECT_TRUE(first->hasFocus());
    EXPECT_EQ(second->text(), "1,2,3");
    EXPECT_EQ(field(u"PREIS").text(), "7,50") << "an exit in the background writes nothing";
    EXPECT_EQ(exits, 0);
}

TEST_F(KolmDBEditTest, theFrameFollowsTheDataSetState)
{
    TKolmDBEdit *edit = boundEdit(QStringLiteral("GERICHTNAME"));
    // Appending a row shows as Modified with an empty text before any key is typed.
    dishes.append();
    EXPECT_TRUE(edit->Modified()) << "a row being inserted shows as modified";
    EXPECT_EQ(edit->text(), "");

    window.focus(edit);
    QTest::keyClicks(edit, QStringLiteral("Salat"));
    window.leave();
    EXPECT_TRUE(edit->Modified());
    dishes.post();
    EXPECT_FALSE(edit->Modified());
    EXPECT_EQ(edit->text(), "Salat");

    // Entering Edit state alone leaves Modified false; cancel then returns to browsing, and
    // first() shows the row holding Pizza again.
    dishes.edit();
    EXPECT_FALSE(edit->Modified()) << "edit state leaves it as it was";
    dishes.cancel();
    dishes.first();
    EXPECT_EQ(edit->text(), "Pizza");
}

TEST_F(KolmDBEditTest, colourByReadOnlyFocusAndMandatoryField)
{
    // With PflichtFeld set, an unfocused edit takes DefaultPflichtFeldColor only when its text is
    // empty; the first row's BESCHREIBUNG is "mit Käse", and the next row's is empty.
    TKolmDBEdit *edit = boundEdit(QStringLiteral("BESCHREIBUNG"));
    edit->setPflichtFeld(true);
    EXPECT_EQ(edit->Color(), DefaultEnterInActiveColor) << "mit Käse";
    dishes.next();
    EXPECT_EQ(edit->Color(), DefaultPflichtFeldColor) << "an empty text";

    window.focus(edit);
    EXPECT_EQ(edit->Color(), DefaultEnterActiveColor) << "active on entering, still browsing";
    // A space starts editing; while the edit is focused and editing, the active colour wins over
    // the mandatory colour.
    QTest::keyClick(edit, Qt::Key_Space);
    EXPECT_EQ(edit->Color(), DefaultEnterActiveColor);
    // After posting, a text of only blanks still counts as empty, so the mandatory colour returns
    // although the focus is still in the edit.
    dishes.post();
    EXPECT_EQ(edit->Color(), DefaultPflichtFeldColor) << "only blanks, no longer editing";

    // Read-only wins over both focus and the mandatory colour, before and after leaving.
    edit->setReadOnly(true);
    EXPECT_EQ(edit->Color(), DefaultEnterReadOnlyColor);
    window.leave();
    EXPECT_EQ(edit->Color(), DefaultEnterReadOnlyColor);
}

TEST_F(KolmDBEditTest, switchingTheDataSourceShowsTheOtherDataSetsField)
{
    // A second data set on the same provider, moved to its last row, serves as the other source.
    db::ClientDataSet copy;
    copy.setProvider(&provider);
    copy.open();
    copy.last();
    db::DataSource other;
    other.setDataSet(&copy);

    TKolmDBEdit *edit = boundEdit(QStringLiteral("GERICHTNAME"));
    dishes.append();
    ASSERT_TRUE(edit->Modified());
    // Switching the source shows the other data set's current field and drops the Modified state
    // that the insert in dishes had caused.
    edit->setDataSource(&other);
    EXPECT_EQ(edit->text(), "Döner");
    EXPECT_FALSE(edit->Modified());
    // MaxLength becomes 0 at the switch; after the other data set is refreshed it is taken from
    // the field again, as 45.
    EXPECT_EQ(edit->MaxLength(), 0) << "a length equal to the field's is taken anew";
    copy.refresh();
    EXPECT_EQ(edit->MaxLength(), 45);
}

TEST_F(KolmDBEditTest, aNumberIsDrawnRightAlignedUntilTheEditIsEntered)
{
    TKolmDBEdit *edit = boundEdit(QStringLiteral("PREIS"));
    // Returns the leftmost and rightmost columns holding dark pixels (gray below 128), skipping 3
    // pixels at each border to leave out the frame; an image with no ink gives (width, -1).
    const auto inkColumns = [edit] {
        const QImage image = renderWidget(*edit);
        int first = image.width(), last = -1;
        for (int y = 3; y < image.height() - 3; ++y) {
            for (int x = 3; x < image.width() - 3; ++x) {
                if (qGray(image.pixel(x, y)) < 128) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
            }
        }
        return std::pair{first, last};
    };
    const auto [unfocusedFirst, unfocusedLast] = inkColumns();
    // The right gap is the window's text margin and 2 more pixels inside the 2-pixel ring.
    EXPECT_LE(unfocusedLast, edit->width() - 2 - 2 - 2);
    // The last ink column lies at most 3 pixels inside that limit: for width 121, between 112 and
    // 115, and the first lies right of the middle, 60.
    EXPECT_GE(unfocusedLast, edit->width() - 2 - 2 - 2 - 3);
    EXPECT_GT(unfocusedFirst, edit->width() / 2);

    // Focused, the edit shows the field's editable text, and the window draws it from the left,
    // starting under 10 pixels in.
    window.focus(edit);
    EXPECT_EQ(edit->text(), "7,50");
    EXPECT_LT(inkColumns().first, 10) << "the window draws it left-aligned";
}

TEST_F(KolmDBEditTest, theTextThatCountsAsEmptyIsWrittenWithoutAMaskCheck)
{
    HandledErrors errors;
    TKolmDBEdit *edit = boundEdit(QStringLiteral("BESCHREIBUNG"));
    // EditMaskEmpty "x" names the text that counts as empty; it is written as an empty value
    // without the AAA mask being checked.
    edit->setEditMask(QStringLiteral("AAA"));
    edit->setEditMaskEmpty(QStringLiteral("x"));
    window.focus(edit);
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("x"));
    window.leave();
    EXPECT_TRUE(errors.reports.isEmpty());
    EXPECT_EQ(field(u"BESCHREIBUNG").text(), "");

    window.focus(edit);
    edit->selectAll();
    // An uppercase X does not count as the empty text, so the match is case-sensitive; the mask
    // check runs and fails with an EDBEditError, and the focus returns.
    QTest::keyClicks(edit, QStringLiteral("X"));
    window.leave();
    ASSERT_EQ(errors.reports.size(), 1);
    EXPECT_TRUE(errors.reports[0].startsWith("EDBEditError: "));
    EXPECT_TRUE(edit->hasFocus());
}

TEST_F(KolmDBEditTest, anotherFieldIsShownAtOnceWhileTheControlsAreDisabled)
{
    TKolmDBEdit *edit = boundEdit(QStringLiteral("GERICHTNAME"));
    // While the data set's controls are disabled, changing DataField still shows the new field's
    // value at once.
    dishes.disableControls();
    edit->setDataField(QStringLiteral("BESCHREIBUNG"));
    EXPECT_EQ(edit->text(), "mit Käse");
    dishes.enableControls();
}

TEST_F(KolmDBEditTest, theDataSetFocusesTheControlShowingAFieldWhenItCan)
{
    TKolmDBEdit *name = boundEdit(QStringLiteral("GERICHTNAME"));
    TKolmDBEdit *price = boundEdit(QStringLiteral("PREIS"), 40);
    // Leaving first means focusControl has to move the focus itself.
    window.leave();

    dishes.focusControl(field(u"PREIS"));
    EXPECT_EQ(QApplication::focusWidget(), price);

    // A disabled control is passed over, and the focus stays where it was.
    name->setEnabled(false);
    dishes.focusControl(field(u"GERICHTNAME"));
    EXPECT_EQ(QApplication::focusWidget(), price) << "a disabled control cannot take the focus";
}
