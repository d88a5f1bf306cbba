/*
 * Shows the print road's windows modally over the stored parent: the print dialog is a member
 * reused on every call, while the preview and the template editor are handed to the report layer.
 */
#include "app/forms/PrintWindows.h"

#include "platform/report/PrintPreview.h"
#include "platform/report/TemplateEditor.h"

TPrintWindows::TPrintWindows(TDataModuleMain &dm, QWidget *parent)
    : m_parent(parent), m_formDrucken(dm, parent)
{}

int TPrintWindows::fiShowDruckDialog(TDruckAuswahl &auswahl)
{
    const int result = m_formDrucken.ShowModal();
    auswahl = m_formDrucken.fAuswahl();
    // Cleared only after fAuswahl has copied the choice out, because the dialog object lives on
    // for the next call.
    m_formDrucken.pClearAnbieter();
    return result;
}

void TPrintWindows::pShowPreview(const report::ReportDocument &document, const QString &sTitel)
{
    report::showPrintPreview(document, sTitel, m_parent);
}

void TPrintWindows::pEditTemplate(const QString &sFileName, const report::DataSets &dataSets)
{
    report::editTemplate(sFileName, dataSets, m_parent);
}
