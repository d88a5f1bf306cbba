#include "controls/DBDatePickerEdit.h"
#include "tests/controls/DataEntryTesting.h"

#include <QDir>
#include <QLineEdit>

using db::DataSetState;

namespace {

class DBDatePickerEditTest : public ProviderDetailsTest
{
protected:
    void SetUp() override
    {
        ProviderDetailsTest::SetUp();
        picker = new DBDatePickerEdit(&window.window);
        picker->setGeometry(10, 10, 120, 22);
        picker->setDataField(QStringLiteral("FERIEN_VON"));
        picker->setDataSource(&source);
        picker->show();
        QObject::connect(picker, &DBDatePickerEdit::OnChange, [this] {
            changes.append(field(u"FERIEN_VON").isNull() ? QStringLiteral("leer")
                                                         : field(u"FERIEN_VON").text());
        });
    }

    QString shownText() const { return picker->findChild<QLineEdit *>()->text().trimmed(); }

    DBDatePickerEdit *picker = nullptr;
    QStringList changes;
};

} // namespace

TEST_F(DBDatePickerEditTest, anEmptyFieldShowsNoDateAndDeleteEmptiesTheField)
{
    EXPECT_FALSE(picker->Date().isValid());
    EXPECT_EQ(shownText(), "");

    providers.edit();
    field(u"FERIEN_VON").setDate(QDate(2024, 8, 1));
    providers.post();
    EXPECT_EQ(picker->Date(), QDate(2024, 8, 1));
    EXPECT_EQ(shownText(), "01.08.2024");
    EXPECT_TRUE(changes.isEmpty()) << "showing the field is no change";

    picker->setFocus();
    picker->findChild<QLineEdit *>()->selectAll();
    QTest::keyClick(picker, Qt::Key_Delete);
    EXPECT_TRUE(field(u"FERIEN_VON").isNull());
    EXPECT_EQ(providers.state(), DataSetState::Edit);
    EXPECT_EQ(shownText(), "");
    EXPECT_EQ(changes, QStringList{"leer"});
}

TEST_F(DBDatePickerEditTest, aDateSetOrSteppedGoesIntoTheFieldAtOnce)
{
    picker->setDate(QDate(2024, 12, 24));
    EXPECT_EQ(field(u"FERIEN_VON").toDate(), QDate(2024, 12, 24));
    EXPECT_EQ(providers.state(), DataSetState::Edit);

    picker->setDate(QDate());
    picker->setFocus();
    QTest::keyClick(picker, Qt::Key_Up);
    EXPECT_EQ(field(u"FERIEN_VON").toDate(), QDate::currentDate()) << "from no date to today";
    EXPECT_EQ(changes,
              (QStringList{"24.12.2024", "leer", QDate::currentDate().toString("dd.MM.yyyy")}));

    QImage image(window.window.size(), QImage::Format_RGB32);
    window.window.render(&image);
    QDir().mkpath(QStringLiteral(ZMB_TEST_OUTPUT_DIR));
    EXPECT_TRUE(image.save(QStringLiteral(ZMB_TEST_OUTPUT_DIR "/DBDatePickerEdit.png")));
}

TEST_F(DBDatePickerEditTest, aDateThatCannotBeChangedStaysAsTheFieldHoldsIt)
{
    providers.setReadOnly(true);
    picker->setDataSource(nullptr);
    picker->setDataSource(&source);
    EXPECT_TRUE(picker->isReadOnly());

    picker->setDate(QDate(2024, 12, 24));
    EXPECT_FALSE(picker->Date().isValid());
    EXPECT_TRUE(field(u"FERIEN_VON").isNull());
    EXPECT_TRUE(changes.isEmpty());
}
