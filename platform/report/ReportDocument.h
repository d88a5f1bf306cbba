#pragma once

#include "platform/report/ReportTemplate.h"

#include <QSizeF>

#include <vector>

namespace report {

// A report laid out: its pages, each with the elements placed on it (rectangles in millimetres
// from the page's top left corner, texts filled in from the data). {page} and {pages} in a text
// stay for painting, which knows them.
struct ReportPage
{
    std::vector<Element> items;
};

struct ReportDocument
{
    QSizeF pageSize{210, 297};
    std::vector<ReportPage> pages;

    int pageCount() const { return int(pages.size()); }
    // Every text on a page in the order placed, for finding what a page shows.
    QStringList pageTexts(int pageIndex) const;
};

} // namespace report
