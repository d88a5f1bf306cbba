#include "app/forms/FormMain.h"
#include "app/forms/FormVote.h"
#include "app/forms/PageKarte.h"
#include "app/forms/PageVote.h"
#include "platform/forms/PageControl.h"
#include "tests/cluster/ClusterWindowFixture.h"
#include "tests/support/WindowClick.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The real main window of a workstation on node 3, on its menu page, without the refresh: only
// what the person does meets the database.
class ClusterMenuTest : public ClusterWindowFixture
{
protected:
    void SetUp() override
    {
        ClusterWindowFixture::SetUp();
        if (HasFatalFailure())
            return;
        addUser(QStringLiteral("ANNA"));
        openWindow(connectedDataModuleOn(3), QStringLiteral("ANNA"));
        if (HasFatalFailure())
            return;
        window->PageVote().pStopRefresh();
        clickTab(window->PageKarte());
    }

    QWidget *child(const char *name)
    {
        auto *widget = window->PageKarte().findChild<QWidget *>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    void typeIntoThePhone(const QString &keys)
    {
        QWidget *phone = child("JvValidateEditAnbieterTel");
        QTest::mouseClick(phone, Qt::LeftButton);
        QTest::keyClicks(QApplication::focusWidget(), keys);
    }
    // Nodes 1 and 2 freeze, and node 3 has noticed that it lost them.
    void freezeTheOthers()
    {
        pauseNodes({1, 2});
        waitUntilNotReady(3);
    }
    // At most one report for what the person did last, and none of a closed dataset.
    void expectToldAtMostOnce()
    {
        EXPECT_LE(reportedErrors.size(), 1) << reportedErrors.join(u'\n').toStdString();
        for (const QString &report : std::as_const(reportedErrors))
            EXPECT_FALSE(report.contains(QLatin1String("geschlossenen Datenmenge")))
                << report.toStdString();
        reportedErrors.clear();
    }
};

} // namespace

// The workstation's node loses the others while the menu page is used: picking a provider cannot
// read its dishes. Typing into the provider starts an edit without a report; "Änderungen
// verwerfen" and Escape end it all the same, telling the failed read once at most; FAVORITEN
// takes no edit and the other pages stay reachable. Once the nodes are back, picking the
// provider shows its dishes, and nothing was stored.
TEST_F(ClusterMenuTest, AFrozenClusterLeavesTheMenuPageInNoEdit)
{
    clickProvider(QStringLiteral("Pizzeria"));
    ASSERT_EQ(dm->ClientDataSetGerichte.recordCount(), 2);
    const QString stored = value(QStringLiteral("SELECT TelNr FROM anbieter")).toText();
    freezeTheOthers();
    ASSERT_FALSE(HasFatalFailure());

    reportedErrors.clear();
    clickProvider(QStringLiteral("FAVORITEN"));
    expectToldAtMostOnce();
    clickProvider(QStringLiteral("Pizzeria"));
    expectToldAtMostOnce();
    EXPECT_FALSE(dm->ClientDataSetGerichte.isActive());

    const struct
    {
        const char *name;
        std::function<void()> giveUp;
    } waysOut[] = {
        {"Änderungen verwerfen", [this] { clickThroughTheWindow(child("ButtonAnbieterCancel")); }},
        {"Escape", [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); }},
    };
    for (const auto &wayOut : waysOut) {
        SCOPED_TRACE(wayOut.name);
        typeIntoThePhone(QStringLiteral("0711"));
        expectToldAtMostOnce(); // the details read anew as the focus enters them
        ASSERT_TRUE(window->session().bEdit);
        wayOut.giveUp();
        expectToldAtMostOnce();
        EXPECT_FALSE(window->session().bEdit);
        EXPECT_TRUE(child("DBGridAnbieter")->isEnabled());
        clickTab(window->PageVote());
        expectToldAtMostOnce();
        EXPECT_EQ(window->PageControlZMB().ActivePage(), &window->PageVote());
        clickTab(window->PageKarte());
        expectToldAtMostOnce(); // the menu read anew
        clickProvider(QStringLiteral("Pizzeria"));
        expectToldAtMostOnce();
    }
    clickProvider(QStringLiteral("FAVORITEN"));
    typeIntoThePhone(QStringLiteral("1"));
    expectToldAtMostOnce();
    EXPECT_FALSE(window->session().bEdit);

    continueNodes();
    clickProvider(QStringLiteral("Pizzeria"));
    EXPECT_TRUE(reportedErrors.isEmpty()) << reportedErrors.join(u'\n').toStdString();
    EXPECT_EQ(dm->ClientDataSetGerichte.recordCount(), 2);
    EXPECT_EQ(value(QStringLiteral("SELECT TelNr FROM anbieter")).toText(), stored);
}
