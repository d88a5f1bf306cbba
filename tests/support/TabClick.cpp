/*
 * Clicks the centre of the page's tab in the control's tab bar.
 */
#include "tests/support/TabClick.h"

#include "platform/forms/PageControl.h"

#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

void clickTab(forms::PageControl &pages, QWidget &page)
{
    QTabBar *tabs = pages.tabBar();
    const QRect tab = tabs->tabRect(pages.indexOf(&page));
    // ASSERT returns before clicking when the tab lies outside the visible bar.
    ASSERT_TRUE(tabs->rect().contains(tab.center())) << "the page's tab is out of reach";
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tab.center());
}
