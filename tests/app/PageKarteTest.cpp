/*
 * Drives the menu page TPageKarte through a real data module on the fixture's database and checks
 * what it enables, stores, shows and asks. Each test that needs the page first calls open(), which
 * wires page, view adapter, order list commands and the recording vote dialog before logging in
 * and opening the data sets. The data module reports its state to the main view, and TKarteView
 * passes those calls on to the page, so the page must exist before setMainView. Changes go through
 * the page's widgets or handlers and are read back through otherWorkstation(), a second connection
 * that sees only saved data. The file picker and the shell executor are swapped for responders and
 * put back afterwards.
 */
#include "app/forms/PageKarte.h"
#include "app/core/OrderListCommands.h"
#include "app/core/VoteDialog.h"
#include "controls/DBDatePickerEdit.h"
#include "controls/DBValidateEdit.h"
#include "controls/Freistellungsdlg.h"
#include "controls/KolmButton.h"
#include "controls/KolmDBEdit.h"
#include "controls/KolmDBMemo.h"
#include "controls/KolmImage.h"
#include "platform/forms/DBCtrlGrid.h"
#include "platform/forms/OpenPictureDialog.h"
#include "platform/forms/RadioButton.h"
#include "platform/ini/IniFile.h"
#include "platform/shell/Shell.h"
#include "tests/app/AppDatabaseFixture.h"
#include "tests/app/RecordingVoteDialog.h"
#include "tests/controls/WidgetRendering.h"
#include "tests/support/JpegStructure.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/ModalWindowAnswer.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QMenu>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// The main window's part for the menu page: the data module's calls go to the page.
class TKarteView : public IMainView
{
public:
    // Keeps only a reference, so the session must outlive the view; in the fixture, session is
    // declared before karteView and is therefore constructed first.
    explicit TKarteView(TSession &session) : m_session(session) {}
    // Null until open() sets it, which happens before the data module is given this view, so every
    // forwarded call has a page to reach.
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
    // Left empty, since none of these tests depends on the grid fill or the list date.
    void pGridFill() override {}
    void pShowListDate(const QString &) override {}
    std::optional<TSortierung> fSortierung() const override { return page->fSortierung(); }
    // Answered from the session flag rather than from the page, so the tests' reads of
    // session.bEdit and the data module's view agree.
    bool fbEditMode() const override { return m_session.bEdit; }

private:
    TSession &m_session;
};

// Paints a 315 x 236 picture in the given colour with the text centred in white 40-point bold,
// then encodes it as JPEG at quality 90 for setPicture to store as a dish picture.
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

// Types each character as a key of its own, umlauts and quotes included.
void type(QWidget *widget, const QString &text)
{
    // Each QChar is sent with Key_unknown and the character as the event text, so the widget takes
    // it as typed text and not as a key code.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

void mouse(QWidget *widget, QEvent::Type type, const QPoint &at)
{
    // The button state is left on press and none on release, which is what a real release reports.
    QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                      Qt::NoModifier);
    // sendEvent delivers synchronously, so the widget has handled the event when this returns.
    QApplication::sendEvent(widget, &event);
}

// A press and a release at one point; no double-click event is made, so two clicks are paired only
// by the page's own timer.
void click(QWidget *widget, const QPoint &at)
{
    mouse(widget, QEvent::MouseButtonPress, at);
    mouse(widget, QEvent::MouseButtonRelease, at);
}

void enter(QWidget *widget)
{
    // Local position (5, 5) lies inside any widget of at least that size, which is all the focus
    // tests need.
    QEnterEvent event(QPointF(5, 5), QPointF(5, 5), widget->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(widget, &event);
}

// A file that is none of the pictures it claims to be: the header of a bitmap of 40000 x 40000
// pixels without its pixels.
QByteArray hugeBitmapHeader()
{
    // 54 bytes: a 14-byte file header ("BM" plus three 32-bit fields) and a 40-byte info header;
    // the stream below writes over these zeros in place.
    QByteArray bytes(54, '\0');
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // Bitmap header fields are little-endian.
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("BM", 2);
    // The file size field: 3 bytes x 40000 x 40000 is 4 800 000 000, which does not fit 32 bits;
    // taken modulo 0xFFFFFFFF it is 505 032 705, plus 54 gives 505 032 759. The pixel data offset
    // of 54 points just past the header, where the file ends.
    out << quint32(54 + 3ull * 40000 * 40000 % 0xFFFFFFFF) << quint32(0) << quint32(54);
    // Info header: its own size 40, width and height 40000, one plane, 24 bits per pixel, then
    // compression and the remaining fields.
    out << quint32(40) << qint32(40000) << qint32(40000) << quint16(1) << quint16(24) << quint32(0)
        << quint32(0) << qint32(2835) << qint32(2835) << quint32(0) << quint32(0);
    return bytes;
}

// Every test starts with the provider "Pizzeria Roma" and its two dishes, whose ids are kept for
// selecting them and for reading them back.
class PageKarteTest : public AppDatabaseFixture
{
protected:
    void SetUp() override
    {
        AppDatabaseFixture::SetUp();
        // A fatal failure in the base set-up leaves no database to add rows to.
        if (HasFatalFailure())
            return;
        pizzeria = addProvider(QStringLiteral("Pizzeria Roma"), 1);
        margherita = addDish(pizzeria, QStringLiteral("Margherita"), QStringLiteral("6.50"),
                             QStringLiteral("Tomate, Mozzarella"));
        salami = addDish(pizzeria, QStringLiteral("Salami"), QStringLiteral("7.00"),
                         QStringLiteral("scharfe Salami"));
    }
    // The order matters: the session id is set before the data module connects; the view gets the
    // page before the data module gets the view; commands are attached before the page is shown;
    // login and opening the data sets come last, so the page is already listening when the data
    // arrives.
    void open(const QString &kuerzel = QStringLiteral("ABC"))
    {
        session.sID = kuerzel;
        dm = connectedDataModule();
        page = std::make_unique<TPageKarte>(*dm, session);
        karteView.page = page.get();
        dm->setMainView(&karteView);
        commands = std::make_unique<TOrderListCommands>(*dm, session, votes);
        page->setOrderListCommands(commands.get());
        // A fixed size keeps the tile layout and the saved screenshots the same on every run.
        page->resize(1276, 660);
        page->show();
        dm->pLogin(kuerzel);
        dm->pOpenDataSets();
        page->pShown(); // the stored sort choice (ABC when none is stored)
    }
    void selectProvider(const QString &name)
    {
        // An assertion in a void helper ends only the helper, not the test; the test goes on with
        // the cursor where it was.
        ASSERT_TRUE(dm->ClientDataSetAnbieter.locate(QStringLiteral("NAME"), {name}));
    }
    void selectDish(int id)
    {
        ASSERT_TRUE(dm->ClientDataSetGerichte.locate(QStringLiteral("ID"), {qint64(id)}));
    }
    // A missing name is reported as a failure naming the widget, and null is returned.
    template <typename T> T *child(const char *name)
    {
        T *widget = page->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    bool enabled(const char *name) { return child<QWidget>(name)->isEnabled(); }
    // Written through the second connection, so it must run before open() for the page to load it;
    // Schaerfe is set to ID modulo 5, giving the dishes values from 0 to 4.
    void setPicture(int gerichtID, const QByteArray &jpeg)
    {
        db::Params params;
        params.add(QStringLiteral("Bild")).setBlob(jpeg);
        params.add(QStringLiteral("ID")).setInteger(gerichtID);
        otherWorkstation().exec(QStringLiteral("UPDATE gerichte SET Bild = :Bild, Schaerfe = "
                                               "ID % 5 WHERE ID = :ID"),
                                params);
    }
    forms::DBCtrlGrid *tiles() { return child<forms::DBCtrlGrid>("DBCtrlGridGerichte"); }
    // The middle of the tile that shows the dish at that position of the list (from 1).
    QPoint tile(int recNo) { return tiles()->panelRect(recNo - tiles()->TopRecNo()).center(); }
    // Both grid menus have "Einfügen" and "Entfernen", so an entry is matched by its text and by
    // the owner told from its menu's first entry; only menus parented to the page are searched. If
    // none matches, the failure is reported and null is returned.
    QAction *popupEntry(const QString &text, const char *owner)
    {
        for (QMenu *menu : page->findChildren<QMenu *>())
            for (QAction *action : menu->actions())
                if (action->text() == text && menu->parent() == page.get() &&
                    menuOwner(menu) == QLatin1String(owner))
                    return action;
        ADD_FAILURE() << text.toStdString() << " in " << owner;
        return nullptr;
    }
    // Which control a popup menu belongs to, told by its first entry.
    static QString menuOwner(QMenu *menu)
    {
        // Any menu whose first entry is neither of the two below is taken as the provider grid's.
        const QString first = menu->actions().value(0)->text();
        if (first == QStringLiteral("Bild Löschen"))
            return QStringLiteral("JvDBImageGericht");
        if (first == QStringLiteral("Voten"))
            return QStringLiteral("DBCtrlGridGerichte");
        return QStringLiteral("DBGridAnbieter");
    }
    // Double-clicks the dish picture and lets the crop dialog load the file and accept it.
    void takePicture(const QString &file, int key = Qt::Key_F2)
    {
        const auto previous = forms::OpenPictureDialog::setResponder(
            [&](const forms::OpenPictureDialog &) { return std::optional<QString>(file); });
        answerModalWindow<TFormFreistellungsdialog>(
            [this] {
                QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(20, 20), QPointF(20, 20),
                                Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(child<QWidget>("JvDBImageGericht"), &dbl);
            },
            [key](TFormFreistellungsdialog &dialog) {
                dialog.findChild<QToolButton *>(QStringLiteral("ToolButtonBildLaden"))->click();
                QTest::keyClick(&dialog, Qt::Key(key));
            });
        forms::OpenPictureDialog::setResponder(previous);
    }
    // Reads the first column of the first row through the second connection, so only values
    // already saved are seen.
    QString gerichtValue(const QString &column, int id)
    {
        return otherWorkstation()
            .select(QStringLiteral("SELECT %1 FROM gerichte WHERE ID = %2").arg(column).arg(id))
            .rows.at(0)
            .at(0)
            .toText();
    }
    // Creates the output folder when it is missing, then saves a rendering of the whole page under
    // the given name.
    void savePng(const QString &name)
    {
        QDir().mkpath(QStringLiteral(ZMB_TEST_OUTPUT_DIR));
        renderWidget(*page).save(QStringLiteral(ZMB_TEST_OUTPUT_DIR "/") + name);
    }

    // Declared before karteView, which holds a reference to it, so it is built first.
    TSession session;
    TKarteView karteView{session};
    TRecordingVoteDialog votes;
    std::unique_ptr<TDataModuleMain> dm;
    std::unique_ptr<TOrderListCommands> commands;
    // Members are destroyed in reverse order, so the page goes first, then the commands, then the
    // data module they both refer to.
    std::unique_ptr<TPageKarte> page;
    int pizzeria = 0, margherita = 0, salami = 0;
};

} // namespace

// fTileLayout is static and needs no opened page. It maps an area to tiles across and down: 985 x
// 324 gives 4 x 1, while 36 more pixels of height (985 x 360) give a second row.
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

// Editing the dish data set directly is enough to put the session in edit mode. The lists,
// navigation and add buttons lock, only saving is offered, and saving unlocks them and writes the
// name, as read back through the second connection.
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

// Adding a provider closes the dish data set. Escape cancels the insert, leaving the favourites
// row (ID 0) and Pizzeria Roma with the cursor on the favourites, and reopens the dishes.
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

// The first click on Margherita arms the pairing, and a click after moving to Salami only moves
// the target. The next click on Salami votes once, as a new vote. After two timer ticks a click
// starts a new pairing instead of voting.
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

// In edit mode each click only shows the message box; no vote is made and the pairing timer never
// starts.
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

// The star marks Salami as a favourite. Moving to the first provider row opens the favourites
// view, which then holds just that dish and locks all editing controls; only adding a provider and
// the star stay usable. Enter there opens the vote dialog once, recorded as a new vote.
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
    for (const char *name : {"DBEditGerichtName",
                             "DBMemoGerichtBeschreibung",
                             "JvValidateEditGerichtPreis",
                             "JvDBComboBoxSchaerfe",
                             "ButtonGerichtDelete",
                             "ButtonGerichtAdd",
                             "JvDBImageGericht",
                             "RadioButtonABC",
                             "RadioButtonfav",
                             "RadioButtonHaeufigkeit",
                             "RadioButtonPreis",
                             "DBEditAnbieterName",
                             "DBCheckBoxMo",
                             "DBCheckBoxSo",
                             "DBCheckBoxLiefert",
                             "JvValidateEditAnbieterTel",
                             "JvValidateEditLieferminimum",
                             "JvValidateEditVorteil",
                             "JvDBDatePickerEditFerienvon",
                             "JvDBDatePickerEditFerienbis",
                             "JvBitBtnCall",
                             "ButtonAnbieterDelete"})
        EXPECT_FALSE(enabled(name)) << name;
    EXPECT_TRUE(enabled("ButtonAnbieterAdd"));
    EXPECT_TRUE(enabled("ImageFavorit"));
    EXPECT_TRUE(page->fbEnterPressed());
    EXPECT_EQ(votes.modes, QList<TVoteMode>{TVoteMode::Neu});
    page->ImageFavoritClick(); // the star still works: the dish leaves the favourites
    EXPECT_TRUE(child<TKolmImage>("ImageFavoritDisabled")->isVisible());
}

// A seeded generator makes the draw repeatable; with a single dish any draw lands on it. A
// provider without dishes disables the button. The "Leer" id is only needed for its row.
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

// The stored choice is read by the user's short name: 2 stands for Haeufigkeit, and choosing Preis
// writes 3 at once, as a fresh IniFile instance shows. A stored 7 matches no choice, and the page
// reports no sorting.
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

// Entering the bottom panel switches to the provider's data source. Moving the start past the end
// pulls the end up to the start (10 Aug becomes 20 Aug), an end before the start is set back to
// the start, and the change puts the page in edit mode.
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

// A 1200 x 900 crop is scaled to height 236, so width 1200 / 900 x 236 = 314.67 stays within 315.
// Deleting the picture sets the field to null.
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
    // The focus is given and its events processed before the reset, so the page is destroyed while
    // holding the focus.
    open();
    page->activateWindow();
    page->findChild<QWidget *>(QStringLiteral("DBEditGerichtName"))->setFocus();
    QCoreApplication::processEvents();
    page.reset();
    EXPECT_EQ(QApplication::focusWidget(), nullptr);
}

// Six dishes each get a picture whose hue steps by 50 degrees (0, 50, ..., 250) and is numbered 1
// to 6; Salami is also a favourite. The rendering is saved for inspection, and the provider's six
// dishes stay editable.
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

// Characters are typed one by one, including quotes and non-Latin letters. The name column stops
// at 45 characters. Ctrl+End puts the cursor after the existing 18-character description, so the
// memo keeps 150 - 18 - 33 = 99 of the typed b's after the 33 characters of the text. The phone
// field keeps only digits ("0711" plus 41 nines, 45 in all), and the price is limited to the range
// -999.99 to 999.99.
TEST_F(PageKarteTest, TypedTextsStopAtTheirColumnLimits)
{
    open();
    selectProvider(QStringLiteral("Pizzeria Roma"));
    selectDish(margherita);
    const QString fremd = QStringLiteral("O'Brien \"Spezial\" Żurek Ω Ж 中文 € ");
    auto *name = child<QWidget>("DBEditGerichtName");
    auto *beschreibung = child<TKolmDBMemo>("DBMemoGerichtBeschreibung");
    name->setFocus();
    type(name, QString(2, u'\b') + fremd + QString(50, u'n'));
    beschreibung->setFocus();
    QTest::keyClick(beschreibung, Qt::Key_End, Qt::ControlModifier);
    type(beschreibung, fremd + QString(200, u'b'));
    EXPECT_EQ(beschreibung->toPlainText().size(), 150);
    page->ButtonGerichtSaveClick();
    EXPECT_FALSE(session.bEdit);
    EXPECT_EQ(gerichtValue(QStringLiteral("Gerichtname"), margherita).size(), 45);
    EXPECT_EQ(gerichtValue(QStringLiteral("Beschreibung"), margherita),
              QStringLiteral("Tomate, Mozzarella") + fremd +
                  QString(150 - 18 - fremd.size(), u'b'));

    // Switches to the provider's data source, so the phone field edits the provider row saved
    // below.
    page->PanelBottomSpeisenkarteEnter(); // the provider's own data source for editing
    auto *telefon = child<QWidget>("JvValidateEditAnbieterTel");
    telefon->setFocus();
    type(telefon, QStringLiteral("0711 / 'x' ") + QString(60, u'9'));
    page->ButtonAnbieterSaveClick();
    EXPECT_EQ(otherWorkstation()
                  .select(QStringLiteral("SELECT TelNr FROM anbieter WHERE ID = %1").arg(pizzeria))
                  .rows.at(0)
                  .at(0)
                  .toText(),
              QStringLiteral("0711") + QString(41, u'9'));
    auto *preis = child<DBValidateEdit>("JvValidateEditGerichtPreis");
    EXPECT_EQ(preis->MaxValue()->toString(), QStringLiteral("999.99"));
    EXPECT_EQ(preis->MinValue()->toString(), QStringLiteral("-999.99"));
}

// The phone button hands the digits to the desktop as a phone link; an empty number calls no
// one.
TEST_F(PageKarteTest, PhoneButtonCallsTheDigitsThroughTheShell)
{
    struct Case
    {
        QString name;
        QString telefon;
        QStringList gestartet;
    };
    const QList<Case> cases = {
        {QStringLiteral("Tel A"), QStringLiteral("0711 / 123-45"), {"PhoneTo:071112345"}},
        {QStringLiteral("Tel B"), QString(), {}},
        {QStringLiteral("Tel C"), QStringLiteral("   "), {}},
        {QStringLiteral("Tel D"), QStringLiteral("--"), {"PhoneTo:"}}};
    for (const Case &c : cases) {
        db::Params params;
        params.add(QStringLiteral("Tel")).setText(c.telefon);
        params.add(QStringLiteral("ID")).setInteger(addProvider(c.name));
        otherWorkstation().exec(QStringLiteral("UPDATE anbieter SET TelNr = :Tel WHERE ID = :ID"),
                                params);
    }
    open();
    QStringList gestartet;
    const auto previous =
        shell::setShellExecutor([&](const QString &file, const QString &, const QString &) {
            gestartet << file;
            return int(shell::Started);
        });
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        gestartet.clear();
        selectProvider(c.name);
        child<TKolmButton>("JvBitBtnCall")->Click();
        EXPECT_EQ(gestartet, c.gestartet);
    }
    shell::setShellExecutor(previous);
}

// Transparent parts of the picture come out white, the dish picture's background.
TEST_F(PageKarteTest, PictureFromTheCropDialogIsStoredAsJpegOfAtMost315By236OnWhite)
{
    open();
    selectProvider(QStringLiteral("Pizzeria Roma"));
    selectDish(salami);
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("salami.png"));
    QImage picture(1600, 1200, QImage::Format_ARGB32); // 4:3, as the dialog crops
    picture.fill(Qt::transparent);
    QPainter(&picture).fillRect(800, 0, 800, 1200, Qt::darkRed);
    ASSERT_TRUE(picture.save(file));
    takePicture(file);
    EXPECT_TRUE(session.bEdit);
    EXPECT_TRUE(enabled("GroupBoxAnbieter"));
    page->ButtonGerichtSaveClick();
    const QByteArray stored =
        otherWorkstation()
            .select(QStringLiteral("SELECT Bild FROM gerichte WHERE ID = %1").arg(salami))
            .rows.at(0)
            .at(0)
            .toBytes();
    expectDishPictureFormat(stored, QSize(314, 236));
    const QImage shown = QImage::fromData(stored, "JPEG");
    for (const auto &[at, colour] : {std::pair{QPoint(40, 118), QColor(Qt::white)},
                                     std::pair{QPoint(274, 118), QColor(Qt::darkRed)}}) {
        const QColor pixel = shown.pixelColor(at);
        EXPECT_NEAR(pixel.red(), colour.red(), 8) << at.x();
        EXPECT_NEAR(pixel.green(), colour.green(), 8) << at.x();
        EXPECT_NEAR(pixel.blue(), colour.blue(), 8) << at.x();
    }

    popupEntry(QStringLiteral("Bild Löschen"), "JvDBImageGericht")->trigger();
    EXPECT_TRUE(session.bEdit);
    page->ButtonGerichtSaveClick();
    EXPECT_TRUE(otherWorkstation()
                    .select(QStringLiteral("SELECT Bild FROM gerichte WHERE ID = %1").arg(salami))
                    .rows.at(0)
                    .at(0)
                    .isNull());
}

// A damaged, huge or non-picture file is refused by the crop dialog with a German message;
// given up, the dialog leaves the dish as it was.
TEST_F(PageKarteTest, PictureFilesThatCannotBeReadChangeNothing)
{
    open();
    selectProvider(QStringLiteral("Pizzeria Roma"));
    selectDish(salami);
    QTemporaryDir folder;
    const QList<std::pair<QString, QByteArray>> files = {
        {QStringLiteral("kaputt.jpg"),
         QByteArray("\xFF\xD8\xFF\xE0\0\x10JFIF") + QByteArray(64, 'x')},
        {QStringLiteral("brief.jpg"), QByteArray("Sehr geehrte Damen und Herren,")},
        {QStringLiteral("riesig.bmp"), hugeBitmapHeader()}};
    for (const auto &[name, bytes] : files) {
        SCOPED_TRACE(name.toStdString());
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        MessageBoxRecorder boxes;
        takePicture(file.fileName(), Qt::Key_Escape);
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("Fehler beim Laden des Bildes: ")))
            << boxes.last().text.toStdString();
        EXPECT_FALSE(session.bEdit);
        EXPECT_TRUE(dm->ClientDataSetGerichte.fieldByName(u"BILD").isNull());
        EXPECT_TRUE(enabled("GroupBoxAnbieter"));
    }
}

// In the favourites view only voting and adding a provider are offered; after selecting a real
// provider all entries are enabled. Both removals are answered No, so only their captions are
// checked. Each insert is cancelled before the next, leaving the session out of edit mode.
TEST_F(PageKarteTest, PopupMenusFollowTheFavouritesLock)
{
    addFavourite(QStringLiteral("ABC"), salami, 1, 1);
    open();
    ASSERT_EQ(dm->iAnbieter_ID, 0); // the favourites view
    QAction *voten = popupEntry(QStringLiteral("Voten"), "DBCtrlGridGerichte");
    QAction *gerichtEinfuegen = popupEntry(QStringLiteral("Einfügen"), "DBCtrlGridGerichte");
    QAction *gerichtEntfernen = popupEntry(QStringLiteral("Entfernen"), "DBCtrlGridGerichte");
    QAction *anbieterEinfuegen = popupEntry(QStringLiteral("Einfügen"), "DBGridAnbieter");
    QAction *anbieterEntfernen = popupEntry(QStringLiteral("Entfernen"), "DBGridAnbieter");
    EXPECT_TRUE(voten->isEnabled());
    EXPECT_TRUE(anbieterEinfuegen->isEnabled());
    for (QAction *entry : {gerichtEinfuegen, gerichtEntfernen, anbieterEntfernen})
        EXPECT_FALSE(entry->isEnabled()) << entry->text().toStdString();
    voten->trigger();
    EXPECT_EQ(votes.modes, QList<TVoteMode>{TVoteMode::Neu});

    selectProvider(QStringLiteral("Pizzeria Roma"));
    for (QAction *entry : {gerichtEinfuegen, gerichtEntfernen, anbieterEntfernen})
        EXPECT_TRUE(entry->isEnabled()) << entry->text().toStdString();
    MessageBoxRecorder boxes;
    boxes.answer(forms::mrNo);
    gerichtEntfernen->trigger();
    anbieterEntfernen->trigger();
    ASSERT_EQ(boxes.count(), 2);
    EXPECT_EQ(boxes.shown().at(0).caption, QStringLiteral("Gericht Löschen"));
    EXPECT_EQ(boxes.shown().at(1).caption, QStringLiteral("Anbieter löschen"));
    gerichtEinfuegen->trigger();
    EXPECT_TRUE(session.bEdit);
    EXPECT_EQ(dm->ClientDataSetGerichte.state(), db::DataSetState::Insert);
    page->ButtonGerichtCancelClick();
    anbieterEinfuegen->trigger();
    EXPECT_EQ(dm->ClientDataSetAnbieter.state(), db::DataSetState::Insert);
    page->ButtonAnbieterCancelClick();
    EXPECT_FALSE(session.bEdit);
}

// Clicks with the mouse: a pair on one tile within the timer's two ticks votes, a pair on two
// tiles does not, and a click after the pairing ended starts a new one.
TEST_F(PageKarteTest, MouseClicksOnTilesPairWithinTheTimersTwoTicks)
{
    open();
    selectProvider(QStringLiteral("Pizzeria Roma"));
    ASSERT_EQ(dm->ClientDataSetGerichte.recordCount(), 2);
    click(tiles(), tile(1));
    click(tiles(), tile(2));
    EXPECT_EQ(dm->ClientDataSetGerichte.fieldByName(u"ID").toInteger(), salami);
    EXPECT_TRUE(votes.modes.isEmpty());
    click(tiles(), tile(2));
    EXPECT_EQ(votes.modes.size(), 1);
    QTest::qWait(350); // two ticks: the pairing ends
    EXPECT_FALSE(page->TimerdblKlick.isActive());
    click(tiles(), tile(1));
    EXPECT_EQ(votes.modes.size(), 1);
    QTest::qWait(350);
    click(tiles(), tile(1));
    EXPECT_EQ(votes.modes.size(), 1);
    click(tiles(), tile(1));
    EXPECT_EQ(votes.modes.size(), 2);
}

// The window must be active before widgets can take the focus. Entering the tiles gives them focus
// and shows the provider details for the dish's provider; in edit mode entering the provider grid
// takes no focus.
TEST_F(PageKarteTest, FocusFollowsTheMouseOutsideEditMode)
{
    open();
    selectProvider(QStringLiteral("Pizzeria Roma"));
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
    auto *anbieter = child<QWidget>("DBGridAnbieter");
    enter(anbieter);
    EXPECT_TRUE(anbieter->hasFocus());
    enter(tiles());
    EXPECT_TRUE(tiles()->hasFocus());
    EXPECT_TRUE(page->fbAnbieterDetailsOnGerichte());
    dm->ClientDataSetGerichte.edit();
    enter(anbieter);
    EXPECT_FALSE(anbieter->hasFocus());
}
