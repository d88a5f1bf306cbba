#pragma once

#include "platform/report/ReportLayout.h"

#include <QImage>

namespace report {

// What the template editor shows for a text: its pages, one under the other, laid out over the
// data given, or why the text makes no report (naming the line when the text is at fault).
struct TemplatePreview
{
    QImage pages;
    int pageCount = 0;
    QString error; // empty when the text makes a report

    static TemplatePreview of(const QString &text, const QString &baseFolder,
                              const DataSets &dataSets, double dpi);
};

} // namespace report
