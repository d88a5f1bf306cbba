#pragma once

#include "app/core/PrintView.h"
#include "app/forms/FormDrucken.h"

class QWidget;

// The program's windows of the print road: the print dialog TFormDrucken (created once, its list
// emptied after each use), the report layer's print preview and its template editor, all modal
// over the given parent window.
class TPrintWindows : public IPrintView
{
public:
    TPrintWindows(TDataModuleMain &dm, QWidget *parent);

    int fiShowDruckDialog(TDruckAuswahl &auswahl) override;
    void pShowPreview(const report::ReportDocument &document, const QString &sTitel) override;
    void pEditTemplate(const QString &sFileName, const report::DataSets &dataSets) override;

    TFormDrucken &FormDrucken() { return m_formDrucken; }

private:
    QWidget *m_parent;
    TFormDrucken m_formDrucken;
};
