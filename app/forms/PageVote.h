#pragma once

#include <QTimer>
#include <QWidget>

#include <memory>

class QMenu;
class TDataModuleMain;
class TKolmButton;
struct TSession;

namespace forms {
class DBGrid;
class ImageList;
class StringGrid;
struct GridCell;
} // namespace forms

namespace Ui {
class TPageVote;
}

// The vote page: the shared order list, the settlement per provider and short name, and the
// automatic refresh of both at the user's interval. What the list's buttons, popup entries,
// double click and keys do is not the page's: it reports them as signals.
class TPageVote : public QWidget
{
    Q_OBJECT
public:
    TPageVote(TDataModuleMain &dm, TSession &session, QWidget *parent = nullptr);
    ~TPageVote() override;

    // Refills the settlement from the database; its first row becomes current when it has one.
    // A node that answers it is ready, and the refresh tells its next refusal.
    void pGridFill();
    // Shows the interval controls and switches the refresh on when bEnabled; switching off is
    // left to the next tick.
    void pUpdateVotelist(bool bEnabled);
    // At login: the refresh flag of the user INI (default on) ticks or unticks the box, with
    // its click handling when that changes it; then pUpdateVotelist with the box's state.
    void pLoginRefresh();
    // Switches the refresh on again when the box is ticked.
    void pRestartRefresh();
    void pStopRefresh() { m_timer.stop(); }

    void TimerAktualisierungTimer();
    void DBCheckBoxIntervallClick();

    bool fbAktualisieren() const;
    int fiIntervall() const;
    const QTimer &TimerAktualisierung() const { return m_timer; }

    forms::DBGrid &DBGridVote();
    forms::StringGrid &StringGridAbrechnung();
    QMenu &PopupMenuVote() { return *m_popupMenuVote; }
    // The print button, for the popup menu of its templates.
    TKolmButton &JvBitBtnPrint();

signals:
    void JvBitBtnBestelltClick();
    void JvBitBtnPrintClick();
    void JvBitBtnClearClick();
    void VoteUebernehmenClick();
    void VoteEditClick();
    void VoteEntfernenClick();
    void DBGridVoteDblClick();
    void DBGridVoteKeyDown(int &Key, Qt::KeyboardModifiers Shift);

private:
    void pSetUpGridVote();
    void pSetUpGridAbrechnung();
    void pSetUpRefresh();
    void pSetUpPopupMenu();
    void pSetUpButtons();
    // A refresh started anew tells the node not ready again.
    void pStartRefresh();
    void pReloadAndKeepRows();
    void pEndTick();
    void DBGridVoteDrawColumnCell(forms::DBGrid &grid, forms::GridCell &cell);
    void StringGridAbrechnungDrawCell(forms::StringGrid &grid, forms::GridCell &cell);

    std::unique_ptr<Ui::TPageVote> ui;
    TDataModuleMain &m_dm;
    TSession &m_session;
    QTimer m_timer;
    QMenu *m_popupMenuVote;
    forms::ImageList *m_imageListTabellenIcon;
};
