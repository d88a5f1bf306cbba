#include "app/forms/PageKarte.h"
#include "app/core/VoteDialog.h"
#include "controls/DBDatePickerEdit.h"
#include "controls/DBValidateEdit.h"
#include "controls/KolmButton.h"
#include "controls/KolmDBEdit.h"
#include "controls/KolmImage.h"
#include "platform/forms/DBCtrlGrid.h"
#include "platform/forms/RadioButton.h"
#include "platform/ini/IniFile.h"
#include "tests/app/AppDatabaseFixture.h"
#include "tests/controls/WidgetRendering.h"
#include "tests/support/MessageBoxRecorder.h"

#include <QBuffer>
#include <QDir>
#include <QPainter>
#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

// The main window's part for the menu page: the data module's calls go to the page.
class TKarteView : public IMainView
{
public:
    explicit TKarteView(TSession &session) : m_session(session) {}
    TPageKarte *page = nullptr;

    void pSetEnabled(TMainControl control, bool enabled) override
    {
        page->pSetEnabled(control, enabled);
    }
    void pShowFavorit(bool favorit) override { page->pShowFavorit(favorit); }
    void pIsFavorit(bool bFavorit) override { page->pIsFavorit(bFavorit); }
    void pEditieren() override { page->pEditieren(); }
    void pEditfertig() override { page->pEditfertig(); }
    void pSetDataSourceToAnbieter() override { page->pSetDataSourceToAnbieter(); }
    void pSetDataSourceToGerichte() override { page->pSetDataSourceToGerichte(); }
    bool fbAnbieterDetailsOnGerichte() const override
    {
        return page->fbAnbieterDetailsOnGerichte();
    }
    void pGridFill() override {}
    void pShowListDate(const QString &) override {}
    std::optional<TSortierung> fSortierung() const override { return page->fSortierung(); }
    bool fbEditMode() const override { return m_session.bEdit; }

private:
    TSession &m_session;
};

class FakeVoteDialog : public IVoteDialog
{
public:
    int fiShowVote(TVoteMode mode) override
    {
        modes << mode;
        return 2;
    }
    QList<TVoteMode> modes;
};

QByteArray jpegOf(const QColor &color, const QString &text)
{
    QImage image(315, 236, QImage::Format_RGB32);
    image.fill(color);
    QPainter painter(&image);
    painter.setPen(Qt::white);
    painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 40, QFont::Bold));
    painter.drawText(image.rect(), Qt::AlignCenter, text);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    return bytes;
}

class PageKarteTest : public AppDatabaseFixture
{
protected:
    void SetUp() override
    {
        AppDatabaseFixture::SetUp();
        if (HasFatalFailure())
            return;
        pizzeria = addProvider(QStringLiteral("Pizzeria Roma"), 1);
        margherita = addDish(pizzeria, QStringLiteral("Margherita"), QStringLiteral("6.50"),
                             QStringLiteral("Tomate, Mozzarella"));
        salami = addDish(pizzeria, QStringLiteral("Salami"), QStringLiteral("7.00"),
                         QStringLiteral("scharfe Salami"));
    }
    void open(const QString &kuerzel = QStringLiteral("ABC"))
    {
        session.sID = kuerzel;
        dm = connectedDataModule();
        page = std::make_unique<TPageKarte>(*dm, session);
        karteView.page = page.get();
        dm->setMainView(&karteView);
        page->setVoteDialog(&votes);
        page->resize(1276, 660);
        page->show();
        dm->pLogin(kuerzel);
        dm->pOpenDataSets();
        page->pShown(); // the stored sort choice (ABC when none is stored)
    }
    void selectProvider(const QString &name)
    {
        ASSERT_TRUE(dm->ClientDataSetAnbieter.locate(QStringLiteral("NAME"), {name}));
    }
    void selectDish(int id)
    {
        ASSERT_TRUE(dm->ClientDataSetGerichte.locate(QStringLiteral("ID"), {qint64(id)}));
    }
    template <typename T> T *child(const char *name)
    {
        T *widget = page->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    bool enabled(const char *name) { return child<QWidget>(name)->isEnabled(); }
    void setPicture(int gerichtID, const QByteArray &jpeg)
    {
        db::Params params;
        params.add(QStringLiteral("Bild")).setBlob(jpeg);
        params.add(QStringLiteral("ID")).setInteger(gerichtID);
        otherWorkstation().exec(QStringLiteral("UPDATE gerichte SET Bild = :Bild, Schaerfe = "
                                               "ID % 5 WHERE ID = :ID"),
                                params);
    }
    void savePng(const QString &name)
    {
        QDir().mkpath(QStringLiteral(ZMB_TEST_OUTPUT_DIR));
        renderWidget(*page).save(QStringLiteral(ZMB_TEST_OUTPUT_DIR "/") + name);
    }

    TSession session;
    TKarteView karteView{session};
    FakeVoteDialog votes;
    std::unique_ptr<TDataModuleMain> dm;
    std::unique_ptr<TPageKarte> page;
    int pizzeria = 0, margherita = 0, salami = 0;
};

} // namespace

TEST_F(PageKarteTest, TileLayoutFollowsTheGridSize)
{
    struct Case
    {
        QSize area;
        QSize layout;
    };
    for (const Case &c :
         {Case{{985, 324}, {4, 1}}, Case{{985, 360}, {4, 2}}, Case{{985, 600}, {4, 2}},
          Case{{985, 840}, {4, 4}}, Case{{228, 100}, {1, 1}}, Case{{1145, 480}, {5, 2}}})
        EXPECT_EQ(TPageKarte::fTileLayout(c.area), c.layout)
            << c.area.width() << "x" << c.area.height();
}

TEST_F(PageKarteTest, EditingADishLocksTheListsUntilSaved)
{
    open();
    selectProvider(QStringLiteral("Pizzeria Roma"));
    EXPECT_TRUE(enabled("ButtonRandom"));
    dm->ClientDataSetGerichte.edit();
    dm->ClientDataSetGerichte.fieldByName(u"GERICHTNAME").setText(QStringLiteral("Marinara"));
    EXPECT_TRUE(session.bEdit);
    for (const char *name : {"DBGridAnbieter", "DBCtrlGridGerichte", "ButtonRandom",
                             "RadioButtonABC", "PanelAnbieterDetails", "ButtonGerichtAdd"})
        EXPECT_FALSE(enabled(name)) << name;
    EXPECT_TRUE(enabled("ButtonGerichtSave"));
    savePng(QStringLiteral("main-window-menu-edit.png"));
    page->ButtonGerichtSaveClick();
    EXPECT_FALSE(session.bEdit);
    EXPECT_TRUE(enabled("DBCtrlGridGerichte"));
    EXPECT_TRUE(enabled("PanelAnbieterDetails"));
    EXPECT_FALSE(enabled("ButtonGerichtSave"));
    EXPECT_EQ(
        otherWorkstation()
            .select(
                QStringLiteral("SELECT Gerichtname FROM gerichte WHERE ID = %1").arg(margherita))
            .rows.at(0)
            .at(0)
            .toText(),
        QStringLiteral("Marinara"));
}

TEST_F(PageKarteTest, EscapeCancelsBothDatasetsAndReturnsToTheFavourites)
{
    open();
    selectProvider(QStringLiteral("Pizzeria Roma"));
    page->ButtonAnbieterAddClick();
    EXPECT_TRUE(session.bEdit);
    EXPECT_FALSE(dm->ClientDataSetGerichte.isActive());
    dm->ClientDataSetAnbieter.fieldByName(u"NAME").setText(QStringLiteral("Halb fertig"));
    page->pEscapeInEditMode();
    EXPECT_FALSE(session.bEdit);
    EXPECT_EQ(dm->ClientDataSetAnbieter.recordCount(), 2);
    EXPECT_EQ(dm->ClientDataSetAnbieter.fieldByName(u"ID").toInteger(), 0);
    EXPECT_TRUE(dm->ClientDataSetGerichte.isActive());
    EXPECT_TRUE(enabled("ButtonAnbieterAdd"));
    EXPECT_TRUE(enabled("PanelAnbieterDetails"));
}

TEST_F(PageKarteTest, TileClicksPairOnlyOnTheSameDish)
{
    open();
    selectProvider(QStringLiteral("Pizzeria Roma"));
    selectDish(margherita);
    page->DBCtrlGridGerichteClick();
    selectDish(salami);
    page->DBCtrlGridGerichteClick(); // another dish: no vote, it becomes the one to hit
    EXPECT_TRUE(votes.modes.isEmpty());
    page->DBCtrlGridGerichteClick();
    EXPECT_EQ(votes.modes, QList<TVoteMode>{TVoteMode::Neu});
    page->TimerdblKlickTimer();
    page->TimerdblKlickTimer(); // the second tick ends the pairing
    EXPECT_FALSE(page->TimerdblKlick.isActive());
    page->DBCtrlGridGerichteClick();
    EXPECT_EQ(votes.modes.size(), 1);
}

TEST_F(PageKarteTest, TileClickInEditModeOnlySaysSo)
{
    open();
    selectProvider(QStringLiteral("Pizzeria Roma"));
    dm->ClientDataSetGerichte.edit();
    MessageBoxRecorder boxes;
    page->DBCtrlGridGerichteClick();
    page->DBCtrlGridGerichteClick();
    ASSERT_EQ(boxes.count(), 2);
    EXPECT_EQ(boxes.last().text, QStringLiteral("Editmodus aktiv"));
    EXPECT_TRUE(votes.modes.isEmpty());
    EXPECT_FALSE(page->TimerdblKlick.isActive());
}

TEST_F(PageKarteTest, StarClickMarksTheDishAndTheFavouritesViewLocksEditing)
{
    open();
    selectProvider(QStringLiteral("Pizzeria Roma"));
    selectDish(salami);
    EXPECT_TRUE(child<TKolmImage>("ImageFavoritDisabled")->isVisible());
    page->ImageFavoritClick();
    EXPECT_TRUE(child<TKolmImage>("ImageFavorit")->isVisible());
    EXPECT_FALSE(child<TKolmImage>("ImageFavoritDisabled")->isVisible());
    dm->ClientDataSetAnbieter.first(); // the favourites view
    EXPECT_EQ(dm->ClientDataSetGerichte.recordCount(), 1);
    for (const char *name : {"DBEditGerichtName", "ButtonGerichtDelete", "ButtonGerichtAdd",
                             "RadioButtonPreis", "DBEditAnbieterName", "ButtonAnbieterDelete"})
        EXPECT_FALSE(enabled(name)) << name;
    EXPECT_TRUE(enabled("ButtonAnbieterAdd"));
    EXPECT_TRUE(enabled("ImageFavorit"));
    page->pEnterPressed();
    EXPECT_EQ(votes.modes, QList<TVoteMode>{TVoteMode::Neu});
    page->ImageFavoritClick(); // the star still works: the dish leaves the favourites
    EXPECT_TRUE(child<TKolmImage>("ImageFavoritDisabled")->isVisible());
}

TEST_F(PageKarteTest, RandomButtonStaysOnTheOnlyDishAndIsOffWithoutDishes)
{
    const int leer = addProvider(QStringLiteral("Leer"));
    const int solo = addProvider(QStringLiteral("Solo"));
    const int einzig = addDish(solo, QStringLiteral("Einzig"), QStringLiteral("5.00"));
    Q_UNUSED(leer);
    open();
    QRandomGenerator random(1);
    page->setRandomGenerator(&random);
    selectProvider(QStringLiteral("Solo"));
    ASSERT_TRUE(enabled("ButtonRandom"));
    page->ButtonRandomClick();
    EXPECT_EQ(dm->ClientDataSetGerichte.fieldByName(u"ID").toInteger(), einzig);
    selectProvider(QStringLiteral("Leer"));
    EXPECT_FALSE(enabled("ButtonRandom"));
}

TEST_F(PageKarteTest, SortChoiceIsRestoredFromAndWrittenToTheUserIni)
{
    ini::IniFile userIni(makeDataModule()->iniPaths().fsUserIniPath());
    userIni.writeInteger(QStringLiteral("Sortierung"), QStringLiteral("abc"), 2);
    open(QStringLiteral("abc"));
    EXPECT_TRUE(child<forms::RadioButton>("RadioButtonHaeufigkeit")->Checked());
    EXPECT_EQ(page->fSortierung(), TSortierung::Haeufigkeit);
    child<forms::RadioButton>("RadioButtonPreis")->setChecked(true);
    EXPECT_EQ(ini::IniFile(userIni.fileName())
                  .readInteger(QStringLiteral("Sortierung"), QStringLiteral("ABC"), -1),
              3);
    userIni.writeInteger(QStringLiteral("Sortierung"), QStringLiteral("abc"), 7);
    page->pShown();
    EXPECT_EQ(page->fSortierung(), std::nullopt);
}

TEST_F(PageKarteTest, HolidayEndIsNeverBeforeItsStart)
{
    open();
    selectProvider(QStringLiteral("Pizzeria Roma"));
    page->PanelBottomSpeisenkarteEnter(); // the provider's own data source for editing
    auto *von = child<DBDatePickerEdit>("JvDBDatePickerEditFerienvon");
    auto *bis = child<DBDatePickerEdit>("JvDBDatePickerEditFerienbis");
    bis->setDate(QDate(2024, 8, 10));
    von->setDate(QDate(2024, 8, 20));
    EXPECT_EQ(bis->Date(), QDate(2024, 8, 20));
    bis->setDate(QDate(2024, 8, 1));
    EXPECT_EQ(bis->Date(), QDate(2024, 8, 20));
    EXPECT_TRUE(session.bEdit);
}

TEST_F(PageKarteTest, CroppedPictureIsStoredAsJpegOfAtMost315By236)
{
    open();
    selectProvider(QStringLiteral("Pizzeria Roma"));
    QImage crop(1200, 900, QImage::Format_ARGB32);
    crop.fill(Qt::darkGreen);
    page->pBildUebernehmen(crop);
    EXPECT_TRUE(session.bEdit);
    const QImage stored =
        QImage::fromData(dm->ClientDataSetGerichte.fieldByName(u"BILD").value().toBytes(), "JPEG");
    EXPECT_LE(stored.width(), 315);
    EXPECT_EQ(stored.height(), 236);
    page->BildLschenClick();
    EXPECT_TRUE(dm->ClientDataSetGerichte.fieldByName(u"BILD").isNull());
}

// The page's teardown moves the focus out of it after its controls are gone.
TEST_F(PageKarteTest, DestroyingThePageWithTheFocusInItIsSafe)
{
    open();
    page->activateWindow();
    page->findChild<QWidget *>(QStringLiteral("DBEditGerichtName"))->setFocus();
    QCoreApplication::processEvents();
    page.reset();
    EXPECT_EQ(QApplication::focusWidget(), nullptr);
}

TEST_F(PageKarteTest, RendersAProviderWithItsDishPictures)
{
    const QStringList names = {QStringLiteral("Calzone"), QStringLiteral("Funghi"),
                               QStringLiteral("Tonno"), QStringLiteral("Quattro Stagioni")};
    QList<int> ids = {margherita, salami};
    for (const QString &name : names)
        ids << addDish(pizzeria, name, QStringLiteral("8.90"), QStringLiteral("mit Käse"));
    for (int i = 0; i < ids.size(); ++i)
        setPicture(ids.at(i),
                   jpegOf(QColor::fromHsv(i * 50 % 360, 160, 200), QString::number(i + 1)));
    addFavourite(QStringLiteral("ABC"), salami, 3, 1);
    open();
    selectProvider(QStringLiteral("Pizzeria Roma"));
    selectDish(salami);
    QCoreApplication::processEvents();
    savePng(QStringLiteral("main-window-menu.png"));
    EXPECT_EQ(dm->ClientDataSetGerichte.recordCount(), 6);
    EXPECT_TRUE(enabled("RadioButtonABC"));
    EXPECT_TRUE(enabled("DBEditGerichtName"));
}
