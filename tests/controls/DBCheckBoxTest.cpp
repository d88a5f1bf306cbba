/*
 * Checks a check box bound to the row's Aktualisierung field. A click emits OnClick and starts an
 * edit, and the tick reaches the field when the focus leaves or on post. Changes made to the row
 * tick or untick the box without a click, and a read-only dataset refuses clicks.
 */
#include "controls/DBCheckBox.h"
#include "tests/controls/UserRowFixture.h"
#include "tests/controls/WidgetRendering.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using db::DataSetState;

namespace {

class DBCheckBoxTest : public UserRowFixture
{
protected:
    void SetUp() override
    {
        UserRowFixture::SetUp();
        box = new DBCheckBox(&window);
        box->setText(QStringLiteral("&Aktualisieren"));
        box->setGeometry(10, 10, 150, 22);
        // The field's values are compared with and written as these two texts. The fixture's row
        // holds 1, so the box starts ticked.
        box->setValueChecked(QStringLiteral("1"));
        box->setValueUnchecked(QStringLiteral("0"));
        box->setDataSource(&source);
        box->setDataField(QStringLiteral("Aktualisierung"));
        box->show();
    }

    DBCheckBox *box = nullptr;
};

} // namespace

TEST_F(DBCheckBoxTest, showsTheFieldAndWritesTheUsersTickBackWhenLeft)
{
    EXPECT_TRUE(box->isChecked());
    QSignalSpy clicks(box, &DBCheckBox::OnClick);
    box->setFocus();
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(user.state(), DataSetState::Edit);
    EXPECT_EQ(field(u"Aktualisierung").toInteger(), 1) << "not yet written back";

    // Moving the focus away is what writes the tick into the field. Until then the edit holds only
    // the box's state.
    other->setFocus();
    EXPECT_EQ(field(u"Aktualisierung").toInteger(), 0);
    user.post();
    ASSERT_EQ(user.applyUpdates(0), 0);
    EXPECT_EQ(queryAdminValue(QStringLiteral("SELECT Aktualisierung FROM nutzer")), "0");
}

TEST_F(DBCheckBoxTest, theRowsValueTicksWithoutAClickAndAPostWritesTheTick)
{
    QSignalSpy clicks(box, &DBCheckBox::OnClick);
    user.edit();
    field(u"Aktualisierung").setInteger(0);
    EXPECT_FALSE(box->isChecked());
    user.cancel();
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(clicks.count(), 0);

    // Space toggles the box without any change of focus, so the post below has to carry the
    // pending tick into the field itself.
    QTest::keyClick(box, Qt::Key_Space);
    user.post();
    EXPECT_EQ(field(u"Aktualisierung").toInteger(), 0);
}

TEST_F(DBCheckBoxTest, staysAsItIsWhenTheDataSetCannotBeEdited)
{
    QSignalSpy clicks(box, &DBCheckBox::OnClick);
    user.setReadOnly(true);
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_EQ(user.state(), DataSetState::Browse);
}
