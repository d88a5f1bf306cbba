#pragma once

#include "platform/report/ReportLayout.h"

#include <QString>

// What the print dialog hands on: every provider ("Alle"), or the providers of one name, which
// may be empty like any other name.
struct TDruckAuswahl
{
    bool bAlle = true;
    QString sAnbieter;
};

// The windows of the print road: the print dialog, the print preview and the template editor.
// The program shows real windows; tests answer in their place. Every call is modal.
class IPrintView
{
public:
    virtual ~IPrintView() = default;

    // The print dialog; its modal result (11 e-mail, 1 print, 2 cancel) and the choice made.
    virtual int fiShowDruckDialog(TDruckAuswahl &auswahl) = 0;
    // The preview of a laid-out report, from which the user prints.
    virtual void pShowPreview(const report::ReportDocument &document, const QString &sTitel) = 0;
    // The editor of a template file, previewing over the datasets given.
    virtual void pEditTemplate(const QString &sFileName, const report::DataSets &dataSets) = 0;
};
