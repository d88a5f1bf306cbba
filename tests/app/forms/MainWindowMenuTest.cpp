#include "app/forms/FormMain.h"

#include "app/core/VoteDialog.h"

#include "app/forms/PageKarte.h"
#include "app/forms/PageStatistik.h"
#include "controls/KolmButton.h"
#include "platform/forms/DBCtrlGrid.h"
#include "platform/forms/PageControl.h"
#include "tests/app/forms/MainWindowFixture.h"
#include "tests/support/MessageBoxRecorder.h"

#include <QApplication>
#include <QTabBar>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

// The menu page inside the real main window: what the window does for it.
class MainWindowMenuTest : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        if (HasFatalFailure())
            return;
        const int pizzeria = addProvider(QStringLiteral("Pizzeria Napoli"));
        margherita = addDish(pizzeria, QStringLiteral("Margherita"), QStringLiteral("6.50"));
        salami = addDish(pizzeria, QStringLiteral("Salami"), QStringLiteral("7.50"));
        tonno = addDish(pizzeria, QStringLiteral("Tonno"), QStringLiteral("8.50"));
        loggedInMainWindow(QStringLiteral("abc"));
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        showPage(window->PageKarte());
        ASSERT_TRUE(dm->ClientDataSetAnbieter.locate(QStringLiteral("NAME"),
                                                     {QStringLiteral("Pizzeria Napoli")}));
    }
    void showPage(QWidget &page)
    {
        window->PageControlZMB().tabBar()->setCurrentIndex(window->PageControlZMB().indexOf(&page));
    }
    template <typename T = QWidget> T *child(const char *name)
    {
        T *widget = window->PageKarte().findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    qint64 currentDish() const { return dm->ClientDataSetGerichte.fieldByName(u"ID").toInteger(); }
    // One notch of the wheel towards the user.
    void wheelTowardsUser(QWidget *widget)
    {
        QWheelEvent wheel(QPointF(10, 10), widget->mapToGlobal(QPointF(10, 10)), QPoint(),
                          QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(widget, &wheel);
    }
    void startEditingTheDishName()
    {
        auto *name = child("DBEditGerichtName");
        name->setFocus();
        QTest::keyClicks(name, QStringLiteral("X"));
        ASSERT_TRUE(window->session().bEdit);
    }

    int margherita = 0, salami = 0, tonno = 0;
};

class RecordingVoteDialog : public IVoteDialog
{
public:
    int fiShowVote(TVoteMode mode) override
    {
        modes << mode;
        return 2;
    }
    QList<TVoteMode> modes;
};

} // namespace

// The window hands the page its order-list commands: Enter, a double click on a tile and the
// tiles' "Voten" open the vote dialog for the current dish.
TEST_F(MainWindowMenuTest, TheMenuPageVotesThroughTheWindowsVoteDialog)
{
    RecordingVoteDialog voteDialog;
    window->setVoteDialog(voteDialog);
    auto *tiles = child<forms::DBCtrlGrid>("DBCtrlGridGerichte");
    child("DBGridAnbieter")->setFocus();
    QTest::keyClick(child("DBGridAnbieter"), Qt::Key_Return);
    EXPECT_EQ(voteDialog.modes, QList<TVoteMode>{TVoteMode::Neu});
    QMouseEvent dbl(QEvent::MouseButtonDblClick, tiles->panelRect(0).center(),
                    tiles->mapToGlobal(tiles->panelRect(0).center()), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tiles, &dbl);
    EXPECT_EQ(voteDialog.modes.size(), 2);
}

TEST_F(MainWindowMenuTest, WheelOverTheTilesMovesToTheNextDishOverTheProvidersNot)
{
    auto *tiles = child<forms::DBCtrlGrid>("DBCtrlGridGerichte");
    ASSERT_EQ(currentDish(), margherita);
    tiles->setFocus();
    wheelTowardsUser(tiles);
    EXPECT_EQ(currentDish(), salami) << "one dish per notch";
    wheelTowardsUser(child("JvDBImageGericht")); // the big picture, while the tiles have the focus
    EXPECT_EQ(currentDish(), tonno);
    auto *providers = child("DBGridAnbieter");
    providers->setFocus();
    wheelTowardsUser(providers);
    EXPECT_EQ(currentDish(), tonno);
}

TEST_F(MainWindowMenuTest, EscapeThroughTheWindowGivesUpTheEdit)
{
    startEditingTheDishName();
    QTest::keyClick(child("DBEditGerichtName"), Qt::Key_Escape);
    EXPECT_FALSE(window->session().bEdit);
    EXPECT_EQ(dm->ClientDataSetGerichte.state(), db::DataSetState::Browse);
    EXPECT_EQ(dm->ClientDataSetGerichte.changeCount(), 0);
    EXPECT_TRUE(child("DBCtrlGridGerichte")->isEnabled());
    EXPECT_TRUE(child("DBGridAnbieter")->isEnabled());
}

TEST_F(MainWindowMenuTest, EditModeKeepsThePageAndTheWindowOpen)
{
    startEditingTheDishName();
    MessageBoxRecorder boxes;
    showPage(window->PageStatistik());
    EXPECT_EQ(window->PageControlZMB().ActivePage(), &window->PageKarte());
    EXPECT_FALSE(window->close()) << "the close box does nothing in edit mode";
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(boxes.count(), 0);

    child<TKolmButton>("ButtonGerichtSave")->Click();
    EXPECT_FALSE(window->session().bEdit);
    showPage(window->PageStatistik());
    EXPECT_EQ(window->PageControlZMB().ActivePage(), &window->PageStatistik());
}
