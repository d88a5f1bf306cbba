/*
 * Tests TKolmDBComboBox bound to the SCHAERFE field of the DataAwareControlTest data set, with
 * five spiciness entries stored as the values "0" to "4". choose() opens the list and picks an
 * entry the way a user would. The tests follow the data set's state, the Modified flag and the
 * field value through choosing, leaving, posting and applying updates. They also check that
 * refused edits, failing write-backs and a switch of style leave the box showing the field's
 * value.
 */
#include "controls/KolmDBComboBox.h"
#include "tests/controls/DataAwareTesting.h"

#include <QAbstractItemView>

using db::DataSetState;

namespace {

const QStringList Schaerfe{QStringLiteral("Nicht scharf"), QStringLiteral("Mild"),
                           QStringLiteral("Würzig"), QStringLiteral("Scharf"),
                           QStringLiteral("Sehr scharf")};

class KolmDBComboBoxTest : public DataAwareControlTest
{
protected:
    void SetUp() override
    {
        // The base fixture's SetUp runs first; its window and source are used right below.
        DataAwareControlTest::SetUp();
        combo = new TKolmDBComboBox(&window.window);
        combo->setGeometry(10, 10, 145, 24);
        combo->setComboStyle(forms::csDropDownList);
        combo->setItems(Schaerfe);
        combo->setItemsValue({"0", "1", "2", "3", "4"});
        combo->setDataSource(&source);
        combo->setDataField(QStringLiteral("SCHAERFE"));
        combo->show();
        QObject::connect(combo, &TKolmDBComboBox::OnChange, [this] { ++changes; });
    }

    // Opens the list and chooses the entry as the user would.
    void choose(const QString &entry)
    {
        window.focus(combo);
        combo->showPopup();
        // If the list did not open, nothing is chosen and the box stays as it was.
        if (!combo->DroppedDown())
            return;
        // Sets the view's current row and confirms it with Return, as a keyboard user would.
        combo->view()->setCurrentIndex(combo->model()->index(combo->findText(entry), 0));
        QTest::keyClick(combo->view(), Qt::Key_Return);
    }

    TKolmDBComboBox *combo = nullptr;
    int changes = 0;
};

} // namespace

TEST_F(KolmDBComboBoxTest, showsTheEntryOfTheStoredValueAndStoresTheValueOfTheChosenEntry)
{
    // The current row stores 2, which is shown as the third entry.
    EXPECT_EQ(combo->currentText(), "Würzig");
    window.focus(combo);
    combo->showPopup();
    EXPECT_TRUE(combo->DroppedDown());
    // Opening the list does not yet put the data set into edit.
    EXPECT_EQ(dishes.state(), DataSetState::Browse) << "opening the list starts nothing";
    combo->hidePopup();

    choose(QStringLiteral("Sehr scharf"));
    EXPECT_FALSE(combo->DroppedDown());
    EXPECT_EQ(dishes.state(), DataSetState::Edit);
    EXPECT_EQ(combo->currentText(), "Sehr scharf");
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(combo->Modified());

    // The field receives 4 only when the focus leaves. post then clears Modified, and after
    // applyUpdates returns 0 the stored row reads "4".
    window.leave();
    EXPECT_EQ(field(u"SCHAERFE").toInteger(), 4);
    dishes.post();
    EXPECT_FALSE(combo->Modified());
    EXPECT_EQ(dishes.applyUpdates(0), 0);
    EXPECT_EQ(dish(1, "Schaerfe"), "4");

    dishes.next();
    EXPECT_EQ(combo->currentText(), "Sehr scharf");
    window.focus(combo);
    // Up from "Sehr scharf" picks the previous entry, which leaving writes back as 3.
    QTest::keyClick(combo, Qt::Key_Up);
    EXPECT_EQ(combo->currentText(), "Scharf");
    window.leave();
    EXPECT_EQ(field(u"SCHAERFE").toInteger(), 3);
}

TEST_F(KolmDBComboBoxTest, aChoiceIsTakenBackWhenEditingCannotStart)
{
    // With AutoEdit off the data set cannot enter edit, so the chosen entry and each navigation
    // key are undone and no OnChange fires.
    source.setAutoEdit(false);
    choose(QStringLiteral("Mild"));
    EXPECT_FALSE(combo->DroppedDown());
    EXPECT_EQ(combo->currentText(), "Würzig");
    EXPECT_EQ(changes, 0);
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_End, Qt::Key_PageUp})
        QTest::keyClick(combo, key);
    EXPECT_EQ(combo->currentText(), "Würzig");
    EXPECT_EQ(dishes.state(), DataSetState::Browse);

    // A refusing before-edit handler: the same, and the handler learns of it.
    HandledErrors errors;
    source.setAutoEdit(true);
    // The exception refuses the edit; the choice and the Down key each report to the error
    // handler, hence two reports.
    dishes.beforeEdit = [](db::ClientDataSet &) {
        throw core::Exception(QStringLiteral("Favoriten sind nicht änderbar"));
    };
    choose(QStringLiteral("Mild"));
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(combo->currentText(), "Würzig");
    EXPECT_EQ(errors.reports.size(), 2);
    EXPECT_FALSE(combo->Modified());
}

TEST_F(KolmDBComboBoxTest, whatItShowsMatchesTheFieldInEveryState)
{
    dishes.insert();
    EXPECT_EQ(combo->currentIndex(), -1) << "the new row's spiciness is empty";
    EXPECT_TRUE(combo->Modified()) << "a row being inserted shows as modified";
    field(u"SCHAERFE").setInteger(1);
    EXPECT_EQ(combo->currentText(), "Mild");
    // Cancel returns to the stored row, showing "Würzig" again and clearing Modified.
    dishes.cancel();
    EXPECT_EQ(combo->currentText(), "Würzig");
    EXPECT_FALSE(combo->Modified());

    dishes.edit();
    field(u"SCHAERFE").setInteger(3);
    EXPECT_EQ(combo->currentText(), "Scharf");

    choose(QStringLiteral("Nicht scharf"));
    // Escape drops the choice that was not yet written and shows the field's 3 again, and leaving
    // keeps that 3.
    QTest::keyClick(combo, Qt::Key_Escape);
    EXPECT_EQ(combo->currentText(), "Scharf") << "Escape shows the field's value again";
    window.leave();
    EXPECT_EQ(field(u"SCHAERFE").toInteger(), 3);
}

TEST_F(KolmDBComboBoxTest, withoutStoredValuesTheFieldHoldsTheShownText)
{
    // Clear also empties the stored values, so the field then receives the shown text itself.
    combo->Clear();
    EXPECT_TRUE(combo->ItemsValue().isEmpty());
    combo->setDataField(QStringLiteral("GERICHTNAME"));
    combo->setItems({QStringLiteral("PIZZA"), QStringLiteral("Döner"), QStringLiteral("Salat")});
    EXPECT_EQ(combo->currentText(), "PIZZA") << "found without regard to letter case";

    choose(QStringLiteral("Salat"));
    window.leave();
    EXPECT_EQ(field(u"GERICHTNAME").text(), "Salat");
}

TEST_F(KolmDBComboBoxTest, aFailingWriteBackTakesTheFocusBackAndReachesTheHandler)
{
    HandledErrors errors;
    // "sehr" is not a number, so writing it to SCHAERFE on leaving fails. The error handler must
    // run while the combo has the focus, and the data set stays in edit.
    combo->setItemsValue({"0", "1", "2", "3", "sehr"});
    choose(QStringLiteral("Sehr scharf"));
    window.leave();
    ASSERT_EQ(errors.reports.size(), 1);
    EXPECT_EQ(errors.focusAtReport[0], combo);
    EXPECT_TRUE(combo->hasFocus());
    EXPECT_EQ(combo->currentText(), "Sehr scharf");
    EXPECT_EQ(dishes.state(), DataSetState::Edit);
}

// The text a box with an edit part showed is the shown entry, not the stored value; switched to
// the list style, the box shows the entry of the field's value at once.
TEST_F(KolmDBComboBoxTest, switchedToTheListStyleItShowsTheEntryOfTheFieldsValue)
{
    // Each case sets the style last, after items, values and field. With full values entry 2 is
    // shown. With only two values the stored 2 has no entry, giving -1. Without values the row's
    // name matches "PIZZA" regardless of letter case, at index 1.
    const struct
    {
        const char *field;
        QStringList items;
        QStringList values;
        int shown;
    } cases[] = {
        {"SCHAERFE", Schaerfe, {"0", "1", "2", "3", "4"}, 2},
        {"SCHAERFE", Schaerfe, {"0", "1"}, -1},
        {"GERICHTNAME", {"Salat", "PIZZA"}, {}, 1},
    };
    for (const auto &test : cases) {
        TKolmDBComboBox box(&window.window);
        box.setItems(test.items);
        box.setItemsValue(test.values);
        box.setDataSource(&source);
        box.setDataField(QString::fromLatin1(test.field));
        box.setComboStyle(forms::csDropDownList);
        EXPECT_EQ(box.currentIndex(), test.shown) << test.field << " " << test.values.size();
    }
}
