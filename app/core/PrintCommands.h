#pragma once

#include "app/core/DMMain.h"
#include "app/core/PrintView.h"
#include "platform/shell/Mail.h"

// The order list's print road behind the vote page's buttons: printing with a preview, sending a
// PDF with the mail client, toggling a provider's ordered mark and editing the two templates.
// A report is laid out over freshly read votes, and exactly the votes it shows are marked as
// ordered: for printing before the preview opens, for e-mail once the mail client has taken the
// message. Errors of the e-mail road end in a message box; those of the others propagate.
class TPrintCommands
{
public:
    TPrintCommands(TDataModuleMain &dm, IPrintView &view);

    // "Liste &drucken / Versenden": nothing on an empty order list.
    void JvBitBtnPrintClick();
    // "&Bestell-Status wechseln".
    void pPrintedStateChange();
    // The print button's popup entries: the template of all providers / of one provider.
    void EditAllClick();
    void EditOneClick();

    // What the mail client is handed: subject, body and the PDF as the only attachment.
    static shell::MailMessage fBestellMail(const QString &sPdfFile);

private:
    struct TOrderReport
    {
        report::ReportDocument document;
        QList<TDataModuleMain::TGedruckterVote> votes;
        QString sTitel;
    };

    bool fbOrderListEmpty() const;
    TOrderReport fOrderReport(const TDruckAuswahl &auswahl);
    TOrderReport fLayOut(const QString &sTemplate, const db::ClientDataSet &rows,
                         const QString &sTitel) const;
    report::DataSets fDataSets() const;
    void pEMail(const TDruckAuswahl &auswahl);
    void pSendOrder(const TDruckAuswahl &auswahl);
    void pDrucken(const TDruckAuswahl &auswahl);
    static void pDoPdfReport(const TOrderReport &report, const QString &sPdfFile);

    TDataModuleMain &m_dm;
    IPrintView &m_view;
};
