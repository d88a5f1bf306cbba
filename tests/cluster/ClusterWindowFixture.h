#pragma once

#include "app/forms/FormMain.h"
#include "app/forms/FormVote.h"
#include "tests/cluster/ClusterFixture.h"

#include <memory>

class QString;
class QWidget;

// The real main window of a workstation on one node of the cluster, with its vote dialog. Nodes
// paused by the test are continued when it ends, also when it fails, so the cluster is whole
// again for the tests after it.
class ClusterWindowFixture : public ClusterFixture
{
protected:
    void TearDown() override;

    // The window of the user (a row of nutzer already) on the data module, logged in and active.
    void openWindow(std::unique_ptr<TDataModuleMain> dataModule, const QString &kuerzel);
    void clickTab(QWidget &page);
    // A click on the provider's row of the menu page's provider list.
    void clickProvider(const QString &name);

    std::unique_ptr<TDataModuleMain> dm;
    std::unique_ptr<TFormMain> window;
    std::unique_ptr<TFormVote> voteDialog;
};
