/*
 * Checks that the data-aware DBText and DBImage controls follow the current row of an in-memory
 * ClientDataSet that is reached through a DataSource. The fixture builds the table and its two
 * rows in SetUp, moves to the first row and only then binds the source. Each test attaches
 * controls to the source and steers the data set with next, close or edit. It then reads what the
 * controls show: plain display text for DBText, and for DBImage the decoded picture and the
 * rectangle it is drawn in.
 */
#include "platform/forms/DBImage.h"
#include "platform/forms/DBText.h"

#include "platform/db/ClientDataSet.h"
#include "platform/db/DataSource.h"
#include "tests/support/TestPictures.h"

#include <QDir>
#include <QHBoxLayout>
#include <QTest>

#include <gtest/gtest.h>

using namespace forms;

namespace {

QByteArray jpegOf(const QSize &size)
{
    return jpegPicture(size, QColor(200, 60, 40), Qt::yellow);
}

// Two dishes in memory, the first with a 4:3 picture, behind a data source.
class DBTextImageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dishes.addField(QStringLiteral("ID"), db::FieldType::Int32).setKey(true);
        dishes.addField(QStringLiteral("GERICHTNAME"), db::FieldType::String, 45);
        dishes.addField(QStringLiteral("PREIS"), db::FieldType::Decimal, 2, 7).setCurrency(true);
        dishes.addField(QStringLiteral("BILD"), db::FieldType::Blob);
        dishes.createDataSet();
        // The name holds markup and an ampersand so that the text test can see them shown
        // literally; 315 by 236 is close to 4:3 (315 / 236 ≈ 1.335), which the proportion check
        // relies on.
        addDish(1, QStringLiteral("<b>Pizza</b> & Co"), "7.50", jpegOf(QSize(315, 236)));
        addDish(2, QStringLiteral("Döner"), "5.00", {});
        // Back to the first row, so every test starts on the row with the picture.
        dishes.first();
        source.setDataSet(&dishes);
    }

    void addDish(int id, const QString &name, const char *price, const QByteArray &picture)
    {
        dishes.append();
        dishes.fieldByName(u"ID").setInteger(id);
        dishes.fieldByName(u"GERICHTNAME").setText(name);
        // The price is written with a dot and handed over with a comma, so "7.50" becomes "7,50",
        // the form the text test later expects back.
        dishes.fieldByName(u"PREIS").setText(QString::fromLatin1(price).replace('.', ','));
        // An empty picture leaves BILD unset, so the second row has no picture.
        if (!picture.isEmpty())
            dishes.fieldByName(u"BILD").setBlob(picture);
        dishes.post();
    }

    db::ClientDataSet dishes;
    db::DataSource source;
};

TEST_F(DBTextImageTest, theTextShowsTheFieldsDisplayTextAsPlainText)
{
    DBText name;
    DBText price;
    name.setDataField(QStringLiteral("GERICHTNAME"));
    name.setDataSource(&source);
    // Source and field are set in the opposite order for the price, so both orders must bind the
    // control.
    price.setDataSource(&source);
    price.setDataField(QStringLiteral("PREIS"));

    EXPECT_EQ(name.text(), "<b>Pizza</b> & Co");
    EXPECT_EQ(name.textFormat(), Qt::PlainText);
    // A currency field's display text carries a no-break space before the euro sign.
    EXPECT_EQ(price.text(), QStringLiteral("7,50\u00a0€"));
    dishes.next();
    EXPECT_EQ(name.text(), "Döner");
    dishes.close();
    // Once the data set is closed, the bound control shows empty text.
    EXPECT_EQ(name.text(), "");
}

TEST_F(DBTextImageTest, thePictureFollowsTheRowAndKeepsItsProportions)
{
    QWidget window;
    auto *picture = new DBImage(&window);
    auto *name = new DBText(&window);
    auto *layout = new QHBoxLayout(&window);
    // Stretch 1 gives the picture the spare width of the 360 by 120 window, so its height is what
    // limits the picture.
    layout->addWidget(picture, 1);
    layout->addWidget(name);
    picture->setColor(clWhite);
    picture->setDataField(QStringLiteral("BILD"));
    picture->setDataSource(&source);
    name->setDataField(QStringLiteral("GERICHTNAME"));
    name->setDataSource(&source);
    window.resize(360, 120);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    int doubleClicks = 0;
    QObject::connect(picture, &DBImage::OnDblClick, [&] { ++doubleClicks; });

    EXPECT_EQ(picture->Picture().size(), QSize(315, 236));
    const QRect shown = picture->DestRect();
    EXPECT_EQ(shown.height(), picture->height());
    // Width to height must stay 4:3 within 4: for a height of 100, a width of 133 gives 399
    // against 400.
    EXPECT_NEAR(shown.width() * 3, shown.height() * 4, 4);
    QDir().mkpath(QStringLiteral(ZMB_TEST_OUTPUT_DIR));
    // The grabbed window is saved to the test output directory so that it can be looked at.
    EXPECT_TRUE(window.grab().save(QStringLiteral(ZMB_TEST_OUTPUT_DIR "/DBTextImage.png")));

    QTest::mouseDClick(picture, Qt::LeftButton);
    EXPECT_EQ(doubleClicks, 1);

    dishes.next();
    // The second row has no picture, so DBImage holds a null picture.
    EXPECT_TRUE(picture->Picture().isNull());
    dishes.edit();
    // The picture follows the field during edit, before any post; content that is not a picture
    // leaves it null.
    dishes.fieldByName(u"BILD").setBlob("keine JPEG-Datei");
    EXPECT_TRUE(picture->Picture().isNull()) << "damaged content shows no picture";
    dishes.fieldByName(u"BILD").setBlob(jpegOf(QSize(40, 30)));
    EXPECT_EQ(picture->Picture().size(), QSize(40, 30));
}

} // namespace
