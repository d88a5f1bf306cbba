/*
 * Tests PageControl with four QLabel pages whose captions carry '&' mnemonics. The fixture adds
 * the pages, keeps them in a list by index and shows the control before each test. The tests hide
 * tabs and check that order and indexes stay, which page becomes active, and which events come
 * with a click on a tab.
 */
#include "platform/forms/PageControl.h"
#include "tests/controls/WidgetRendering.h"

#include <QDir>
#include <QLabel>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

using forms::PageControl;

namespace {

class PageControlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char *caption : {"&Vote", "&Speisekarte ", "S&tatistik ", "&Einstellungen "}) {
            // The label text drops the '&', and the caption keeps it for the tab.
            auto *page = new QLabel(QString::fromUtf8(caption).remove(u'&'));
            pages.append(page);
            control.addPage(page, QString::fromUtf8(caption));
        }
        control.resize(420, 120);
        control.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&control));
    }

    void clickTab(int index)
    {
        QTabBar *tabs = control.tabBar();
        // Clicks the middle of the tab's rectangle on the tab bar, as a person would.
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
    }

    PageControl control;
    QList<QWidget *> pages;
};

} // namespace

TEST_F(PageControlTest, aHiddenTabKeepsThePagesOrderAndIndexes)
{
    control.setTabVisible(pages[3], false);
    EXPECT_FALSE(control.TabVisible(pages[3]));
    EXPECT_EQ(control.PageCount(), 4);
    EXPECT_EQ(control.Pages(3), pages[3]);
    EXPECT_EQ(control.indexOf(pages[2]), 2);

    control.setActivePage(pages[3]);
    // Activating a page whose tab is hidden leaves the first page active.
    EXPECT_EQ(control.ActivePage(), pages[0]) << "a page without its tab is not shown";

    control.setTabVisible(pages[3], true);
    control.setActivePage(pages[3]);
    EXPECT_EQ(control.ActivePageIndex(), 3);
    QDir().mkpath(QStringLiteral(ZMB_TEST_OUTPUT_DIR));
    EXPECT_TRUE(renderWidget(control).save(QStringLiteral(ZMB_TEST_OUTPUT_DIR "/pagecontrol.png")));
}

TEST_F(PageControlTest, hidingTheActivePagesTabShowsAnotherPageWithoutEvents)
{
    QSignalSpy changes(&control, &PageControl::OnChange);
    control.setActivePage(pages[3]);
    control.setTabVisible(pages[3], false);
    // Hiding the tab of the active page moves to page 2 and emits no OnChange.
    EXPECT_EQ(control.ActivePage(), pages[2]);
    EXPECT_EQ(changes.count(), 0);
}

TEST_F(PageControlTest, theUsersChangeIsAskedFirstAndReportedAfter)
{
    QStringList events;
    bool allow = false;
    QObject::connect(&control, &PageControl::OnChanging, [&](bool &allowChange) {
        events.append(QStringLiteral("changing %1").arg(control.ActivePageIndex()));
        // The first click is refused and the second is allowed; both are asked while page 0 is
        // still active.
        allowChange = allow;
    });
    QObject::connect(&control, &PageControl::OnChange, [&] {
        events.append(QStringLiteral("change %1").arg(control.ActivePageIndex()));
    });

    clickTab(1);
    EXPECT_EQ(control.ActivePage(), pages[0]);
    EXPECT_EQ(control.tabBar()->currentIndex(), 0) << "the refused tab is not selected";

    allow = true;
    clickTab(2);
    EXPECT_EQ(control.ActivePage(), pages[2]);
    // OnChanging is asked with the old index both times; OnChange is emitted once, with the new
    // index 2.
    EXPECT_EQ(events, (QStringList{"changing 0", "changing 0", "change 2"}));
}
