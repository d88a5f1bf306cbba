/*
 * Collects the non-empty texts of one page's elements in placement order; pages.at raises
 * std::out_of_range for an index outside the pages.
 */
#include "platform/report/ReportDocument.h"

namespace report {

QStringList ReportDocument::pageTexts(int pageIndex) const
{
    QStringList texts;
    for (const Element &item : pages.at(pageIndex).items) {
        if (!item.text.isEmpty())
            texts.append(item.text);
    }
    return texts;
}

} // namespace report
