/*
 * Makes a PDF of a laid-out report: QPdfWriter renders every page into memory through PagePainter,
 * and withAuthor then appends an incremental update that adds an author entry. pdfBytes returns
 * those bytes, and exportPdf writes them through QSaveFile. withAuthor reads the info, root, size
 * and previous cross-reference offset from the trailer Qt wrote near the end of the file, then
 * appends a new revision of the info object.
 */
#include "platform/report/PdfExport.h"

#include "platform/report/PagePainter.h"
#include "platform/report/ReportError.h"

#include <QBuffer>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSaveFile>

namespace report {

namespace {

constexpr int pictureQuality = 80;
const QString producer = QStringLiteral("ZMB");

QByteArray pdfText(const QString &text)
{
    // A UTF-16 big-endian hex string with a byte order mark: "Ab" becomes <FEFF00410062>. Each
    // QChar is one UTF-16 unit, so a character outside the BMP becomes its surrogate pair.
    QByteArray hex = "<FEFF";
    for (const QChar c : text)
        hex += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return hex + '>';
}

QByteArray lastMatch(const QByteArray &pdf, const QString &pattern)
{
    // Only the last 1024 bytes are searched, where the trailer and startxref stand. Latin-1 maps
    // bytes one to one, so digits keep their values.
    const QString tail = QString::fromLatin1(pdf.right(1024));
    QRegularExpressionMatch found;
    QRegularExpressionMatchIterator matches = QRegularExpression(pattern).globalMatch(tail);
    // The last match wins, so the newest trailer is the one that is used.
    while (matches.hasNext())
        found = matches.next();
    if (!found.hasMatch())
        throw ReportError(QStringLiteral("Die PDF-Datei hat einen unerwarteten Aufbau."));
    return found.captured(1).toLatin1();
}

// Qt's PDF writer has no author entry; an incremental update (a new revision of the document
// information object appended with its own cross-reference section) adds it without touching
// what Qt wrote.
QByteArray withAuthor(QByteArray pdf, const QString &author)
{
    const QByteArray info = lastMatch(pdf, QStringLiteral("/Info (\\d+) 0 R"));
    const QByteArray root = lastMatch(pdf, QStringLiteral("/Root (\\d+) 0 R"));
    const QByteArray size = lastMatch(pdf, QStringLiteral("/Size (\\d+)"));
    const QByteArray previous = lastMatch(pdf, QStringLiteral("startxref\\s+(\\d+)"));
    // Finds the body of the info object by the exact "\n<n> 0 obj\n<<" layout; a missing object or
    // end raises.
    const qsizetype start = pdf.indexOf("\n" + info + " 0 obj\n<<");
    const qsizetype end = pdf.indexOf(">>\nendobj", start);
    if (start < 0 || end < 0)
        throw ReportError(QStringLiteral("Die PDF-Datei hat einen unerwarteten Aufbau."));
    const qsizetype entries = pdf.indexOf("<<", start) + 2;
    // The existing entries between "<<" and ">>", copied after the new /Author entry.
    const QByteArray body = pdf.mid(entries, end - entries);
    if (!pdf.endsWith('\n'))
        pdf += '\n';
    const qsizetype objectAt = pdf.size();
    pdf += info + " 0 obj\n<<\n/Author " + pdfText(author) + body + ">>\nendobj\n";
    const qsizetype xrefAt = pdf.size();
    // One subsection with a single entry: the object number, a 10-digit offset, generation 00000
    // and "n" with its trailing space, e.g. "7 1\n0000123456 00000 n \n". /Prev points to the old
    // section so readers still find every other object, and /Size stays the same because the
    // object number is reused.
    pdf += "xref\n" + info + " 1\n" + QByteArray::number(objectAt).rightJustified(10, '0') +
           " 00000 n \ntrailer\n<<\n/Size " + size + "\n/Info " + info + " 0 R\n/Root " + root +
           " 0 R\n/Prev " + previous + "\n>>\nstartxref\n" + QByteArray::number(xrefAt) +
           "\n%%EOF\n";
    return pdf;
}

} // namespace

QByteArray pdfBytes(const ReportDocument &document, const QString &title)
{
    QByteArray pdf;
    {
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        // Zero margins let the millimetre positions count from the paper's edge.
        writer.setPageSize(QPageSize(document.pageSize, QPageSize::Millimeter));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setCreator(producer);
        writer.setTitle(title);
        // Quality 80 passes every picture through JPEG before it is drawn.
        PagePainter(document, pictureQuality).paintAll(writer);
    }
    return withAuthor(pdf, producer);
}

void exportPdf(const ReportDocument &document, const QString &fileName, const QString &title)
{
    const QByteArray pdf = pdfBytes(document, title);
    QSaveFile file(fileName);
    // A short write, like a failed commit, raises, and the target file is left unchanged.
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size() || !file.commit())
        throw ReportError(QStringLiteral("Die PDF-Datei \"%1\" kann nicht geschrieben werden: %2")
                              .arg(fileName, file.errorString()));
}

} // namespace report
