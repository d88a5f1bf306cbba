#pragma once

#include "app/core/VoteDialog.h"

class TDataModuleMain;
struct TSession;

// What the main window does for the shared order list: opening the vote dialog, repeating,
// changing and deleting votes from the vote grid and its popup menu, and emptying the list.
// The vote page's grid, popup menu and button forward here; no widget is known.
class TOrderListCommands
{
public:
    TOrderListCommands(TDataModuleMain &dm, TSession &session, IVoteDialog &voteDialog);

    // The vote dialog for the menu page's current dish, when it has a name.
    void pVoteoeffnen();
    // The current vote row once more, as a vote of the logged-in user, without the dialog.
    void pVoteUebernehmen();

    // Another user's vote (or an empty list) is repeated; an own vote is opened for a change.
    void DBGridVoteDblClick();
    // Enter acts as the double click, Delete as "Entfernen"; key is a Qt key code.
    void DBGridVoteKeyDown(int key);

    // The popup menu's "Voten", "Anpassen" and "Entfernen".
    void VoteUebernehmenClick();
    void VoteEditClick();
    void VoteEntfernenClick();

    // "&Liste löschen": an administrator empties the whole list; others only remove the votes
    // of earlier days, and are refused while the list shows today's votes.
    void JvBitBtnClearClick();

private:
    bool fbEigenerVote() const;

    TDataModuleMain &m_dm;
    TSession &m_session;
    IVoteDialog &m_voteDialog;
};
