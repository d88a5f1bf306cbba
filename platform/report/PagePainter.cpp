/*
 * Draws the elements of one ReportDocument page with QPainter, turning the millimetre rectangles
 * of the layout into device pixels by the device's logical DPI. paintPage sets m_pixelsPerMm, and
 * every toDevice call relies on that value, so conversions only hold during a paintPage call.
 * paintAll and pageImage both go through paintPage. Each element gets its fill first, then the
 * content for its kind, then its frame on top. Pictures may be re-encoded as JPEG beforehand so
 * the output matches what a PDF keeps.
 */
#include "platform/report/PagePainter.h"

#include "platform/graphics/JpegImage.h"
#include "platform/report/ReportError.h"

#include <QBuffer>
#include <QPagedPaintDevice>
#include <QPainter>

namespace report {

namespace {

constexpr double millimetresPerInch = 25.4;

QString withPageNumbers(QString text, int pageIndex, int pageCount)
{
    // Page numbers are 1-based: "{page} / {pages}" on index 0 of 3 gives "1 / 3". "{pages}" does
    // not contain "{page}", so replacing "{page}" first leaves it intact.
    text.replace(QStringLiteral("{page}"), QString::number(pageIndex + 1));
    return text.replace(QStringLiteral("{pages}"), QString::number(pageCount));
}

} // namespace

PagePainter::PagePainter(const ReportDocument &document, int pictureJpegQuality)
    : m_document(document), m_pictureJpegQuality(pictureJpegQuality)
{}

void PagePainter::paintPage(QPainter &painter, int pageIndex) const
{
    // E.g. a 1200 dpi device gives 47.24 pixels per millimetre. The member is mutable because this
    // const method sets it for the conversions that follow.
    m_pixelsPerMm = painter.device()->logicalDpiX() / millimetresPerInch;
    // save and restore keep the render hint, font and pen from leaking into the caller's painter.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (const Element &item : m_document.pages.at(pageIndex).items)
        paintItem(painter, item, pageIndex);
    painter.restore();
}

void PagePainter::paintAll(QPagedPaintDevice &device) const
{
    QPainter painter;
    if (!painter.begin(&device))
        throw ReportError(QStringLiteral("Der Bericht kann nicht ausgegeben werden: das Ziel "
                                         "nimmt keine Seiten an."));
    for (int i = 0; i < m_document.pageCount(); ++i) {
        // The device already holds a first sheet, so newPage is called only between pages; N pages
        // give N sheets with no blank one.
        if (i > 0)
            device.newPage();
        paintPage(painter, i);
    }
    painter.end();
}

QImage PagePainter::pageImage(int pageIndex, double dpi) const
{
    const double pixelsPerMm = dpi / millimetresPerInch;
    // E.g. A4 at 96 dpi is 3.78 pixels per mm, giving 794 × 1123 pixels.
    QImage image(qRound(m_document.pageSize.width() * pixelsPerMm),
                 qRound(m_document.pageSize.height() * pixelsPerMm), QImage::Format_RGB32);
    // With dots per metre set, the image's logicalDpiX reports the requested dpi, so paintPage's
    // scale matches the image size.
    image.setDotsPerMeterX(qRound(pixelsPerMm * 1000));
    image.setDotsPerMeterY(qRound(pixelsPerMm * 1000));
    // Format_RGB32 has no alpha channel, so the white fill serves as the paper.
    image.fill(Qt::white);
    QPainter painter(&image);
    paintPage(painter, pageIndex);
    return image;
}

void PagePainter::paintItem(QPainter &painter, const Element &item, int pageIndex) const
{
    const QRectF area = toDevice(item.rect);
    if (item.fill.isValid())
        painter.fillRect(area, item.fill);
    switch (item.kind) {
    case ElementKind::Picture:
        painter.drawImage(area, preparedPicture(item.picture));
        break;
    case ElementKind::Line:
        painter.setPen(QPen(item.frame.color, toDevice(item.frame.width)));
        // A line runs from the top left to the bottom right of its rectangle; a horizontal line
        // has zero height.
        painter.drawLine(area.topLeft(), area.bottomRight());
        break;
    case ElementKind::Box:
        // A box shows only its fill and its frame.
        break;
    default:
        // Every remaining kind, such as labels, fields and sums, is drawn as text.
        paintText(painter, item, area, pageIndex);
    }
    paintFrame(painter, item, area);
}

void PagePainter::paintText(QPainter &painter, const Element &item, const QRectF &area,
                            int pageIndex) const
{
    painter.setFont(item.font);
    painter.setPen(item.color);
    const QString text = withPageNumbers(item.text, pageIndex, m_document.pageCount());
    if (item.wrap)
        painter.drawText(area, text, wrappingOption(item));
    else
        painter.drawText(area, int(item.alignment) | Qt::TextSingleLine, text);
}

QTextOption PagePainter::wrappingOption(const Element &item)
{
    QTextOption option(item.alignment);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}

void PagePainter::paintFrame(QPainter &painter, const Element &item, const QRectF &area) const
{
    if (!item.frame.any())
        return;
    // FlatCap ends each edge exactly at the corner instead of half a pen width beyond it.
    painter.setPen(QPen(item.frame.color, toDevice(item.frame.width), Qt::SolidLine, Qt::FlatCap));
    if (item.frame.left)
        painter.drawLine(area.topLeft(), area.bottomLeft());
    if (item.frame.top)
        painter.drawLine(area.topLeft(), area.topRight());
    if (item.frame.right)
        painter.drawLine(area.topRight(), area.bottomRight());
    if (item.frame.bottom)
        painter.drawLine(area.bottomLeft(), area.bottomRight());
}

QImage PagePainter::preparedPicture(const QImage &picture) const
{
    // A negative quality or a null image paints the picture unchanged; so does a failed JPEG
    // encoding below.
    if (m_pictureJpegQuality < 0 || picture.isNull())
        return picture;
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    if (!graphics::opaqueOnWhite(picture).save(&buffer, "JPEG", m_pictureJpegQuality))
        return picture;
    // The decoded JPEG shows the same compression artefacts the PDF will hold.
    return QImage::fromData(jpeg, "JPEG");
}

QRectF PagePainter::toDevice(const QRectF &millimetres) const
{
    // Each coordinate is scaled separately by the current pixels per millimetre.
    return {toDevice(millimetres.x()), toDevice(millimetres.y()), toDevice(millimetres.width()),
            toDevice(millimetres.height())};
}

} // namespace report
