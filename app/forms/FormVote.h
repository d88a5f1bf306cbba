#pragma once

#include "app/core/VoteDialog.h"
#include "platform/forms/Form.h"

#include <memory>

class TDataModuleMain;

namespace Ui {
class TFormVote;
}

// The vote dialog: shows one dish and asks for the portions (1 to 100) and the remarks. In
// new-vote mode the dish is the menu page's current one, in statistics mode the statistics
// page's; in change mode it is the order list's current vote, whose ID and remarks are taken
// when the dialog opens, so a list that reloads meanwhile cannot redirect the change.
// "&Voten" and Enter store and end with 11, "&Abbruch" and Escape end with 2. Remarks the
// database cannot hold are refused with a message, and the dialog stays open with them.
class TFormVote : public forms::Form, public IVoteDialog
{
    Q_OBJECT
public:
    explicit TFormVote(TDataModuleMain &dm, QWidget *parent = nullptr);
    ~TFormVote() override;

    // Sets the mode's flag around the modal call.
    int fiShowVote(TVoteMode mode) override;

    void FormActivate();
    void ButtonVotenClick();
    void ButtonAbbruchClick();
    void JvSpinEditAnzahlChange();

    QString sKuerzel;
    QString sOption;
    int iAnzahl = 0;
    int iGericht_ID = 0;
    bool bEditieren = false;
    bool bFavorit = false;

protected:
    void KeyDown(int &key, Qt::KeyboardModifiers shift) override;
    void showEvent(QShowEvent *event) override;

private:
    void pSetUpControls();
    void pShowEditVote();
    void pShowStatistikGericht();
    void pShowGericht();
    void pShowDish(const QString &sGericht, const QString &sBeschreibung, const QString &sPreis);

    std::unique_ptr<Ui::TFormVote> ui;
    TDataModuleMain &m_dm;
    // The vote being changed, as it was when the dialog opened.
    int m_iVoteID = 0;
    QString m_sOldOptionen;
};
