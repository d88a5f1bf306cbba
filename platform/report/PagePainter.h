#pragma once

#include "platform/report/ReportDocument.h"

#include <QImage>
#include <QTextOption>

class QPagedPaintDevice;
class QPainter;

namespace report {

// Paints laid-out pages onto any paint device, in the device's own resolution: fonts keep their
// point sizes, lengths their millimetres.
class PagePainter
{
public:
    // pictureJpegQuality 0..100 passes every picture through JPEG of that quality first (as a
    // PDF keeps it); -1 paints pictures as they are.
    explicit PagePainter(const ReportDocument &document, int pictureJpegQuality = -1);

    // Paints page pageIndex with the painter's origin at the paper's top left corner.
    void paintPage(QPainter &painter, int pageIndex) const;
    // Every page, one per sheet of the device, which must be set up for A4 without margins.
    void paintAll(QPagedPaintDevice &device) const;
    // A picture of one page at the given resolution, on white.
    QImage pageImage(int pageIndex, double dpi) const;

    // How a wrapped text flows: at word boundaries, and a word longer than its line is broken
    // where it must be, so no text is cut.
    static QTextOption wrappingOption(const Element &item);

private:
    void paintItem(QPainter &painter, const Element &item, int pageIndex) const;
    void paintText(QPainter &painter, const Element &item, const QRectF &area, int pageIndex) const;
    void paintFrame(QPainter &painter, const Element &item, const QRectF &area) const;
    QImage preparedPicture(const QImage &picture) const;
    QRectF toDevice(const QRectF &millimetres) const;
    double toDevice(double millimetres) const { return millimetres * m_pixelsPerMm; }

    const ReportDocument &m_document;
    int m_pictureJpegQuality;
    mutable double m_pixelsPerMm = 1;
};

} // namespace report
