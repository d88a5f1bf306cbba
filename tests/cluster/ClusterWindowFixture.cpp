/*
 * Puts a logged-in main window with its vote dialog on a data module for one cluster node, and
 * drives its tab control and menu-page provider grid by simulated clicks. TearDown first continues
 * paused nodes, then releases what openWindow built, then hands over to the base fixture.
 */
#include "tests/cluster/ClusterWindowFixture.h"

#include "app/forms/PageKarte.h"
#include "platform/forms/PageControl.h"
#include "tests/support/GridClick.h"
#include "tests/support/TabClick.h"

#include <QAbstractItemView>
#include <QTest>

#include <gtest/gtest.h>

void ClusterWindowFixture::TearDown()
{
    continueNodes();
    // Released in reverse order of construction: the dialog, whose parent is the window, then the
    // window, then the data module both were built on.
    voteDialog.reset();
    window.reset();
    dm.reset();
    ClusterFixture::TearDown();
}

void ClusterWindowFixture::openWindow(std::unique_ptr<TDataModuleMain> dataModule,
                                      const QString &kuerzel)
{
    dm = std::move(dataModule);
    window = std::make_unique<TFormMain>(*dm, QStringList());
    voteDialog = std::make_unique<TFormVote>(*dm, window.get());
    window->setVoteDialog(*voteDialog);
    window->session().sID = kuerzel;
    window->pLogin();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
}

void ClusterWindowFixture::clickTab(QWidget &page)
{
    ::clickTab(window->PageControlZMB(), page);
}

void ClusterWindowFixture::clickProvider(const QString &name)
{
    clickRowShowing(
        window->PageKarte().findChild<QAbstractItemView *>(QStringLiteral("DBGridAnbieter")), name);
}
