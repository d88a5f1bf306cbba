/*
 * Checks a spin edit bound to the row's Intervall field, with bounds 1 to 120 and a step of 5. An
 * arrow key starts an edit, and the value reaches the field when the focus leaves. Field values
 * outside the bounds are shown clamped. A read-only dataset or a failing start of editing leaves
 * the shown value as the field holds it.
 */
#include "controls/DBSpinEdit.h"
#include "tests/controls/DataAwareTesting.h"
#include "tests/controls/UserRowFixture.h"

#include <gtest/gtest.h>

using db::DataSetState;

namespace {

class DBSpinEditTest : public UserRowFixture
{
protected:
    void SetUp() override
    {
        UserRowFixture::SetUp();
        spin = new DBSpinEdit(&window);
        spin->setGeometry(10, 10, 60, 22);
        // With the row's value 5, one Up press gives 10. A stored 0 shows as the minimum 1, and
        // 300 shows as the maximum 120.
        spin->setMinValue(1);
        spin->setMaxValue(120);
        spin->setIncrement(5);
        spin->setDataSource(&source);
        spin->setDataField(QStringLiteral("Intervall"));
        spin->show();
    }

    DBSpinEdit *spin = nullptr;
};

} // namespace

TEST_F(DBSpinEditTest, anArrowStartsEditingAndTheValueIsWrittenWhenLeft)
{
    EXPECT_EQ(spin->Value(), 5);
    spin->setFocus();
    QTest::keyClick(spin, Qt::Key_Up);
    EXPECT_EQ(spin->Value(), 10) << "the increment";
    EXPECT_EQ(user.state(), DataSetState::Edit);
    other->setFocus();
    EXPECT_EQ(field(u"Intervall").toInteger(), 10);
    user.post();
    ASSERT_EQ(user.applyUpdates(0), 0);
    EXPECT_EQ(queryAdminValue(QStringLiteral("SELECT Intervall FROM nutzer")), "10");
}

TEST_F(DBSpinEditTest, theFieldsValueIsShownWithinTheBounds)
{
    execAdmin(QStringLiteral("UPDATE nutzer SET Intervall = 0"));
    user.refresh();
    EXPECT_EQ(spin->Value(), 1);
    spin->setValue(300);
    EXPECT_EQ(spin->Value(), 120);
}

TEST_F(DBSpinEditTest, followsTheRowAndRefusesChangesWhenTheDataSetCannotBeEdited)
{
    user.edit();
    field(u"Intervall").setInteger(60);
    EXPECT_EQ(spin->Value(), 60);
    user.cancel();
    EXPECT_EQ(spin->Value(), 5);

    user.setReadOnly(true);
    spin->setFocus();
    QTest::keyClick(spin, Qt::Key_Up);
    EXPECT_EQ(spin->Value(), 5);
    EXPECT_EQ(user.state(), DataSetState::Browse);
}

TEST_F(DBSpinEditTest, aFailingStartOfEditingShowsTheFieldAndReachesTheHandler)
{
    HandledErrors errors;
    // The throw from beforeEdit aborts the start of the edit. HandledErrors receives it as a plain
    // std::exception and records only its what() text.
    user.beforeEdit = [](db::ClientDataSet &) { throw std::runtime_error("gesperrt"); };
    spin->setFocus();
    QTest::keyClick(spin, Qt::Key_Up);
    EXPECT_EQ(spin->Value(), 5);
    EXPECT_EQ(errors.reports, QStringList{"gesperrt"});
}
