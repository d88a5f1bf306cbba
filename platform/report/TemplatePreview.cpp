/*
 * Turns template text into what the editor shows. The text is read, laid out over the datasets,
 * and every page is painted into one image, stacked top to bottom on grey with gaps. Any
 * core::Exception raised along the way becomes the preview's error text instead.
 */
#include "platform/report/TemplatePreview.h"

#include "platform/core/Exception.h"
#include "platform/report/PagePainter.h"
#include "platform/report/TemplateReader.h"

#include <QPainter>

namespace report {

namespace {

constexpr int pageGap = 12;

QImage stacked(const ReportDocument &document, double dpi)
{
    const PagePainter painter(document);
    std::vector<QImage> pages;
    // One gap per page plus one at the top. Two pages 842 px high give 12 + 842 + 12 + 842 + 12 =
    // 1720 px.
    int height = 0;
    for (int i = 0; i < document.pageCount(); ++i) {
        pages.push_back(painter.pageImage(i, dpi));
        height += pages.back().height() + pageGap;
    }
    // The width is that of the first page plus a gap on each side.
    QImage result(pages.front().width() + 2 * pageGap, height + pageGap, QImage::Format_RGB32);
    result.fill(QColor(0x80, 0x80, 0x80));
    QPainter canvas(&result);
    int top = pageGap;
    for (const QImage &page : pages) {
        canvas.drawImage(pageGap, top, page);
        top += page.height() + pageGap;
    }
    return result;
}

} // namespace

TemplatePreview TemplatePreview::of(const QString &text, const QString &baseFolder,
                                    const DataSets &dataSets, double dpi)
{
    TemplatePreview preview;
    try {
        const ReportDocument document =
            ReportLayout::layOut(TemplateReader::read(text, baseFolder), dataSets);
        preview.pageCount = document.pageCount();
        preview.pages = stacked(document, dpi);
    } catch (const core::Exception &error) {
        preview.error = error.message();
    }
    return preview;
}

} // namespace report
