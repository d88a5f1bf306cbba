/*
 * Exercises TemplateReader on four fronts. A complete template checks how attributes become bands,
 * elements, inherited fonts, frames and alignment. A table of broken texts checks that each error
 * carries a line, a positive column and a reason inside a fixed message prefix. Pictures are read
 * from a file relative to the folder argument or from base64 text in the element. A file that does
 * not exist raises ReportError.
 */
#include "platform/report/TemplateReader.h"
#include "platform/report/ReportError.h"

#include <QBuffer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace report;

namespace {

// "Test.qr2" is the name that error messages quote, which the prefix check below relies on; the
// folder defaults to empty.
ReportTemplate readText(const QString &text, const QString &folder = QString())
{
    return TemplateReader::read(text, folder, QStringLiteral("Test.qr2"));
}

} // namespace

TEST(TemplateReaderTest, readsBandsElementsAndPassesFontsDown)
{
    const ReportTemplate report = readText(QStringLiteral(R"(<?xml version="1.0"?>
<report dataset="Rows" margins="10 20 10 20" font-family="DejaVu Serif" font-size="9">
  <title height="20" bold="true">
    <label x="0" y="0" width="100" height="10" font-size="16" color="#336699">Bestellung</label>
  </title>
  <group field="Anbieter">
    <header height="8"><field name="Anbieter" x="0" y="0" width="80" height="8"/></header>
    <footer height="8"><sum field="Preis" factor="Anzahl" format="0.00" x="100" y="0"
      width="40" height="8" align="right" frame="top bottom" frame-width="0.5"/></footer>
  </group>
  <detail height="6"><field name="Gericht" dataset="Other" x="0" y="0" width="80" height="6"
    wrap="true" italic="true"/></detail>
  <summary height="5"><box x="0" y="0" width="180" height="5" fill="#eeeeee" frame="all"/></summary>
</report>)"));
    EXPECT_EQ(report.dataSet, "Rows");
    EXPECT_EQ(report.margins, QMarginsF(10, 20, 10, 20));
    ASSERT_EQ(report.title.elements.size(), 1u);
    const Element &title = report.title.elements[0];
    EXPECT_EQ(title.text, "Bestellung");
    // The label has no font-family of its own, so it takes the report's "DejaVu Serif".
    EXPECT_EQ(title.font.family(), "DejaVu Serif");
    // The label's own font-size 16 overrides the report's 9.
    EXPECT_EQ(title.font.pointSizeF(), 16);
    // bold="true" sits on the title band, not the label, so the band passes it down.
    EXPECT_TRUE(title.font.bold());
    EXPECT_EQ(title.color, QColor(0x33, 0x66, 0x99));
    ASSERT_EQ(report.groups.size(), 1u);
    const Element &total = report.groups[0].footer.elements.at(0);
    EXPECT_EQ(total.kind, ElementKind::Sum);
    EXPECT_EQ(total.factorField, "Anzahl");
    EXPECT_EQ(total.rect, QRectF(100, 0, 40, 8));
    EXPECT_TRUE(total.frame.top && total.frame.bottom && !total.frame.left);
    EXPECT_EQ(total.frame.width, 0.5);
    // Only the horizontal alignment is given as "right"; the expected value adds AlignVCenter.
    EXPECT_EQ(total.alignment, Qt::AlignRight | Qt::AlignVCenter);
    // The sum sets no font-size, so the report's 9 reaches it through the group and its footer.
    EXPECT_EQ(total.font.pointSizeF(), 9);
    const Element &dish = report.detail.elements.at(0);
    EXPECT_EQ(dish.dataSet, "Other");
    EXPECT_TRUE(dish.wrap && dish.font.italic());
    // With no align attribute, this field is expected to be left and top aligned.
    EXPECT_EQ(dish.alignment, Qt::AlignLeft | Qt::AlignTop);
    EXPECT_EQ(report.summary.elements.at(0).fill, QColor(0xee, 0xee, 0xee));
    // Bands that do not appear in the text are read with present false.
    EXPECT_FALSE(report.pageFooter.present);
}

TEST(TemplateReaderTest, namesTheLineAndColumnOfWhatCannotBeRead)
{
    struct Case
    {
        QString text;
        int line;
        QString reason;
    };
    const QString head = QStringLiteral("<report dataset=\"R\">\n");
    const Case cases[] = {
        {QString(), 1, "Die Vorlage ist leer."},
        {head + "<title height=\"5\">\n<label x=\"0\" y=\"0\" width=\"1\" height=\"1\">A</title>",
         3, "kein gültiges XML"},
        {head + "<title height=\"5\">", 2, "endet, bevor alle Elemente geschlossen sind"},
        {"<bericht/>", 1, "muss mit <report> beginnen"},
        {"<report/>", 1, "fehlt die Angabe \"dataset\""},
        {head + "<kopf height=\"5\"/>", 2, "Unbekannter Bereich <kopf>"},
        {head + "<detail height=\"zwei\"/>", 2, "height=\"zwei\" ist keine gültige Zahl"},
        {head + "<detail height=\"5\">\n  <text x=\"0\"/>", 3, "Unbekanntes Element <text>"},
        {head + "<detail height=\"5\">\n<label x=\"0\" y=\"0\" width=\"1\" hight=\"1\"/>", 3,
         "kennt die Angabe \"hight\" nicht"},
        {head +
             "<detail height=\"5\">\n<sum field=\"P\" x=\"0\" y=\"0\" width=\"1\" height=\"1\"/>",
         3, "Eine Summe <sum> steht nur"},
        {head + "<detail height=\"5\">\n<box x=\"0\" y=\"0\" width=\"1\" height=\"1\" "
                "fill=\"grünlich\"/>",
         3, "Die Farbe fill=\"grünlich\" ist unbekannt"},
        {head + "<detail height=\"nan\"/>", 2, "height=\"nan\" ist keine gültige Zahl"},
        {head + "<detail height=\"5\" font-size=\"nan\"/>", 2, "font-size=\"nan\" ist keine"},
        {head + "<detail height=\"5\"/>\n<detail height=\"5\"/>", 3, "mehr als einmal"},
        {head + "<detail height=\"5\">\n<picture x=\"0\" y=\"0\" width=\"1\" height=\"1\">"
                "kein Bild</picture>",
         3, "Das Bild braucht eine Datei"},
    };
    // Each case must throw a TemplateError naming the expected line and containing the expected
    // reason text.
    for (const Case &broken : cases) {
        SCOPED_TRACE(broken.text.toStdString());
        try {
            readText(broken.text);
            // ADD_FAILURE instead of FAIL, so the remaining cases still run after one that reads
            // without error.
            ADD_FAILURE() << "read without complaint";
        } catch (const TemplateError &error) {
            EXPECT_EQ(error.line(), broken.line);
            EXPECT_GT(error.column(), 0);
            EXPECT_TRUE(error.reason().contains(broken.reason)) << error.message().toStdString();
            // The prefix holds the template name passed by readText and the expected line, so a
            // wrong line also fails here.
            EXPECT_TRUE(error.message().startsWith(
                QStringLiteral("Die Berichtsvorlage \"Test.qr2\" kann nicht gelesen werden. "
                               "Zeile %1, Spalte ")
                    .arg(broken.line)))
                << error.message().toStdString();
        }
    }
}

TEST(TemplateReaderTest, takesPicturesFromFilesBesideTheTemplateOrFromTheText)
{
    QTemporaryDir folder;
    // The file holds a 4x3 image and the text holds a 2x2 one, so the sizes show which source each
    // picture came from.
    QImage red(4, 3, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(folder.filePath(QStringLiteral("logo.png"))));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // The scaled copy is PNG-encoded into memory and then base64-encoded as the second picture's
    // text.
    red.scaled(2, 2).save(&buffer, "PNG");
    const ReportTemplate report = readText(
        QStringLiteral("<report dataset=\"R\"><title height=\"9\">"
                       "<picture file=\"logo.png\" x=\"0\" y=\"0\" width=\"8\" height=\"6\"/>"
                       "<picture x=\"9\" y=\"0\" width=\"8\" height=\"6\">%1</picture>"
                       "</title></report>")
            .arg(QString::fromLatin1(png.toBase64())),
        folder.path());
    EXPECT_EQ(report.title.elements.at(0).picture.size(), QSize(4, 3));
    EXPECT_EQ(report.title.elements.at(1).picture.size(), QSize(2, 2));
    // A relative file that is missing from the given folder must raise TemplateError.
    EXPECT_THROW(readText(QStringLiteral("<report dataset=\"R\"><title height=\"9\"><picture "
                                         "file=\"fehlt.png\" x=\"0\" y=\"0\" width=\"8\" "
                                         "height=\"6\"/></title></report>"),
                          folder.path()),
                 TemplateError);
}

TEST(TemplateReaderTest, aMissingFileIsAClearError)
{
    try {
        // The path does not exist, so opening must fail before any parsing.
        TemplateReader::readFile(QStringLiteral("/nicht/da/ZMBBestellung.qr2"));
        FAIL() << "read a missing file";
    } catch (const ReportError &error) {
        EXPECT_TRUE(error.message().startsWith(QStringLiteral(
            "Die Berichtsvorlage \"/nicht/da/ZMBBestellung.qr2\" kann nicht geöffnet werden")))
            << error.message().toStdString();
    }
}
