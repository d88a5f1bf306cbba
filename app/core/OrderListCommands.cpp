/*
 * Carries out the vote page's commands on the data module's datasets. What is allowed is decided
 * by the session's admin flag and by comparing the vote's short name with the logged-in user's.
 * Own votes are changed through the vote dialog, while other users' votes are copied as a new vote
 * of the current user. A deletion, and any clearing that is not refused, then calls
 * pDatumanzeigen.
 */
#include "app/core/OrderListCommands.h"

#include "app/core/DMMain.h"
#include "app/core/Session.h"
#include "base/Clipper.h"

#include <Qt>

namespace {

void pMeldung(const QString &sText, forms::TMsgDlgType type, const QString &sCaption)
{
    KolmMessageDlg(sText, type, {forms::mbOK}, 0, 0, sCaption);
}

} // namespace

TOrderListCommands::TOrderListCommands(TDataModuleMain &dm, TSession &session,
                                       IVoteDialog &voteDialog)
    : m_dm(dm), m_session(session), m_voteDialog(voteDialog)
{}

bool TOrderListCommands::fbEigenerVote() const
{
    // fsVoteKuerzel() must equal the Kuerzel of ClientDataSetNutzer's current row exactly; this is
    // plain QString equality, so "ab" and "AB" differ.
    return m_dm.fsVoteKuerzel() == m_dm.ClientDataSetNutzer.fieldByName(u"Kuerzel").text();
}

void TOrderListCommands::pVoteoeffnen()
{
    const db::ClientDataSet &gerichte = m_dm.ClientDataSetGerichte;
    if (!gerichte.isActive() || gerichte.isEmpty() ||
        gerichte.fieldByName(u"GERICHTNAME").text().isEmpty())
        return;
    m_voteDialog.fiShowVote(TVoteMode::Neu);
}

void TOrderListCommands::pVoteUebernehmen()
{
    // With fiVoteID() 0 nothing is voted, so a double click on an empty list ends here.
    if (m_dm.fiVoteID() == 0)
        return;
    const db::ClientDataSet &vote = m_dm.ClientDataSetVote;
    // Read before voting: the vote reloads the list.
    const QString sKuerzel = m_dm.ClientDataSetNutzer.fieldByName(u"Kuerzel").text();
    const QString sOption = vote.fieldByName(u"Optionen").text();
    const int iGericht_ID = int(vote.fieldByName(u"Gerichte_ID").toInteger());
    const int iAnzahl = int(vote.fieldByName(u"Anzahl").toInteger());
    m_dm.pVoten(sKuerzel, sOption, iGericht_ID, iAnzahl);
}

void TOrderListCommands::DBGridVoteDblClick()
{
    if (fbEigenerVote())
        VoteEditClick();
    else
        pVoteUebernehmen();
}

void TOrderListCommands::DBGridVoteKeyDown(int key)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        DBGridVoteDblClick();
    else if (key == Qt::Key_Delete)
        VoteEntfernenClick();
}

void TOrderListCommands::VoteUebernehmenClick()
{
    pVoteUebernehmen();
}

void TOrderListCommands::VoteEditClick()
{
    // Another user's vote is not opened, without a word.
    if (m_dm.fiVoteID() != 0 && fbEigenerVote())
        m_voteDialog.fiShowVote(TVoteMode::Editieren);
}

void TOrderListCommands::VoteEntfernenClick()
{
    if (m_session.bAdmin || fbEigenerVote())
        m_dm.pVotedelete();
    else
        pMeldung(QStringLiteral("Sie dürfen diesen Vote nicht löschen!\nUm ein Vote eines "
                                "anderen Nutzers zu löschen müssen Sie Administrator sein."),
                 forms::mtWarning, QStringLiteral("Hinweis"));
    // This runs after the refusal message too, unlike JvBitBtnClearClick, which returns before it.
    m_dm.pDatumanzeigen();
}

void TOrderListCommands::JvBitBtnClearClick()
{
    if (m_session.bAdmin)
        m_dm.pListeleeren();
    else if (m_dm.fsVoteDatum() != TDataModuleMain::fsHeute())
        m_dm.pAlteVotesLoeschen();
    else {
        pMeldung(QStringLiteral("Du kannst die heutige/aktuelle Liste nur als Administrator "
                                "löschen."),
                 forms::mtError, QStringLiteral("Fehler"));
        return;
    }
    m_dm.pDatumanzeigen();
}
