/*
 * Drives printing and e-mailing of the order list, with IPrintView for the windows and the data
 * module for the data. A TDruckAuswahl selects either the whole vote list with one template, or
 * ClientDataSetDrucken opened for one provider with the other. fLayOut reads the template, lays it
 * out over both datasets, and collects the printed votes from the chosen rows. pDruckUpdate then
 * marks those votes: before the preview when printing, after the mail hand-over when e-mailing.
 * TDruckenGuard keeps ClientDataSetDrucken open only while a report over it is built.
 */
#include "app/core/PrintCommands.h"

#include "base/Clipper.h"
#include "platform/diagnostics/ExceptionInfo.h"
#include "platform/forms/BusyCursor.h"
#include "platform/report/PdfExport.h"
#include "platform/report/TemplateLocator.h"
#include "platform/report/TemplateReader.h"

#include <QDateTime>

namespace {

const QString templateAlle = QStringLiteral("ZMBBestellung.qr2");
const QString templateEinzeln = QStringLiteral("ZMBBestellungEinzeln.qr2");

// Closes ClientDataSetDrucken when the report over it is done, however that ends.
struct TDruckenGuard
{
    TDataModuleMain &dm;
    // Closing happens in the destructor, so an exception from layout or the editor still closes
    // the dataset.
    ~TDruckenGuard() { dm.ClientDataSetDrucken.close(); }
};

} // namespace

TPrintCommands::TPrintCommands(TDataModuleMain &dm, IPrintView &view) : m_dm(dm), m_view(view) {}

void TPrintCommands::JvBitBtnPrintClick()
{
    if (fbOrderListEmpty())
        return;
    TDruckAuswahl auswahl;
    // mrGoOn leads to e-mail and mrOk to print; any other result, such as cancel, does nothing.
    const int result = m_view.fiShowDruckDialog(auswahl);
    if (result == forms::mrGoOn)
        pEMail(auswahl);
    else if (result == forms::mrOk)
        pDrucken(auswahl);
}

void TPrintCommands::pPrintedStateChange()
{
    m_dm.pPrintedStateChange();
}

void TPrintCommands::EditAllClick()
{
    m_view.pEditTemplate(report::locateTemplate(templateAlle), fDataSets());
}

void TPrintCommands::EditOneClick()
{
    // The print dialog's provider list is empty outside its use: the template shows no rows.
    m_dm.pOpenDrucken(QString());
    const TDruckenGuard guard{m_dm};
    m_view.pEditTemplate(report::locateTemplate(templateEinzeln), fDataSets());
}

shell::MailMessage TPrintCommands::fBestellMail(const QString &sPdfFile)
{
    // Joined with newlines, this gives the greeting, two empty lines, then the two sentences.
    const QStringList body{
        QStringLiteral("Hallo!\v"), QString(), QString(),
        QStringLiteral("Im Anhang dieser E-Mail befindet sich die aktuelle Bestellliste von "
                       "Zambrino."),
        QStringLiteral("Bitte werfen Sie einen Blick darauf. ")};
    return {QStringLiteral("ZMB: Neue Bestellung"), body.join(QLatin1Char('\n')), {sPdfFile}};
}

bool TPrintCommands::fbOrderListEmpty() const
{
    const db::ClientDataSet &votes = m_dm.ClientDataSetVote;
    return !votes.isActive() || votes.isEmpty() || votes.fieldByName(u"ID").toInteger() == 0;
}

TPrintCommands::TOrderReport TPrintCommands::fOrderReport(const TDruckAuswahl &auswahl)
{
    if (auswahl.bAlle) {
        m_dm.ClientDataSetVote.refresh();
        return fLayOut(templateAlle, m_dm.ClientDataSetVote, QStringLiteral("Bestellung"));
    }
    m_dm.pOpenDrucken(auswahl.sAnbieter);
    // The guard is destroyed only after fLayOut has built the report that is returned.
    const TDruckenGuard guard{m_dm};
    return fLayOut(templateEinzeln, m_dm.ClientDataSetDrucken,
                   QStringLiteral("Bestellung ") + auswahl.sAnbieter);
}

TPrintCommands::TOrderReport TPrintCommands::fLayOut(const QString &sTemplate,
                                                     const db::ClientDataSet &rows,
                                                     const QString &sTitel) const
{
    const report::ReportTemplate layout =
        report::TemplateReader::readFile(report::locateTemplate(sTemplate));
    // Both datasets are always passed; the template decides which of them it reads.
    return {report::ReportLayout::layOut(layout, fDataSets()),
            TDataModuleMain::fGedruckteVotes(rows), sTitel};
}

report::DataSets TPrintCommands::fDataSets() const
{
    return {{QStringLiteral("ClientDataSetVote"), &m_dm.ClientDataSetVote},
            {QStringLiteral("ClientDataSetDrucken"), &m_dm.ClientDataSetDrucken}};
}

void TPrintCommands::pEMail(const TDruckAuswahl &auswahl)
{
    try {
        pSendOrder(auswahl);
    } catch (...) {
        // Only the exception's message is shown; when it has none, only the prefix remains.
        KolmMessageDlg(QStringLiteral("Fehler beim E-Mail versenden: ") +
                           diagnostics::describeException(std::current_exception())
                               .message.value_or(QString()),
                       forms::mtError, {forms::mbOK}, 0, 0, QStringLiteral("Error"));
    }
}

void TPrintCommands::pSendOrder(const TDruckAuswahl &auswahl)
{
    // Making the PDF and waiting for the mail client take a while; a failure is shown after.
    const forms::BusyCursor busy;
    const QString sPdfFile = m_dm.fsPdfFileName(QDateTime::currentDateTime());
    const TOrderReport report = fOrderReport(auswahl);
    pDoPdfReport(report, sPdfFile);
    shell::handOverMail(fBestellMail(sPdfFile));
    // The PDF is written before the mail is handed over, and the votes are marked only after
    // handOverMail returns, so a failure in any earlier step leaves them unmarked.
    m_dm.pDruckUpdate(report.votes);
}

void TPrintCommands::pDrucken(const TDruckAuswahl &auswahl)
{
    const TOrderReport report = fOrderReport(auswahl);
    // Votes are marked before the modal preview opens, so closing the preview without printing
    // still leaves them marked.
    m_dm.pDruckUpdate(report.votes);
    m_view.pShowPreview(report.document, report.sTitel);
}

void TPrintCommands::pDoPdfReport(const TOrderReport &report, const QString &sPdfFile)
{
    report::exportPdf(report.document, sPdfFile, report.sTitel);
}
