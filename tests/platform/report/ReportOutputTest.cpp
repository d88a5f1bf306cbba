/*
 * Sends a laid-out order report to its outputs: a PDF file, a page image and the print preview.
 * orderDocument builds one document from two order rows and a template holding a title with an
 * embedded picture, a provider group with sums and a detail band. The PDF test checks the file
 * with the poppler-utils command line tools through run. The preview tests use either a test
 * responder that receives the document in place of a window, or the real modal window, answered
 * from the test.
 */
#include "OrderRows.h"

#include "platform/report/PagePainter.h"
#include "platform/report/PdfExport.h"
#include "platform/report/PrintPreview.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportLayout.h"
#include "platform/report/TemplateReader.h"
#include "tests/support/ModalWindowAnswer.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

using namespace report;

namespace {

// A solid 60 × 40 PNG in one known colour, as base64 text to put inside the template's picture
// element.
QString pictureBase64()
{
    QImage picture(60, 40, QImage::Format_ARGB32);
    picture.fill(QColor(200, 60, 40));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return QString::fromLatin1(png.toBase64());
}

ReportDocument orderDocument(db::ClientDataSet &votes)
{
    fillOrderRows(votes, {{"Pizzeria Roma", "AB", "Pizza Salami", 2, "", u"6.90"},
                          {"Wok Haus", "EF", "Gebratene Nudeln", 1, "scharf", u"5.50"}});
    const ReportTemplate report = TemplateReader::read(
        QStringLiteral(R"(<report dataset="Votes" font-family="Liberation Sans" font-size="11">
  <title height="20">
    <label x="0" y="0" width="120" height="12" font-size="18" bold="true">Bestellliste</label>
    <picture x="150" y="0" width="30" height="20">%1</picture>
  </title>
  <group field="Anbieter">
    <header height="9"><field name="Anbieter" x="0" y="0" width="180" height="9" bold="true"
      fill="#e4e9f0"/></header>
    <footer height="8"><sum field="Preis" factor="Anzahl" format="#,##0.00 €" x="120" y="0"
      width="60" height="8" align="right" frame="top"/></footer>
  </group>
  <detail height="7">
    <field name="Kuerzel" x="0" y="0" width="20" height="7"/>
    <field name="Gericht" x="20" y="0" width="100" height="7"/>
    <field name="Preis" format="#,##0.00 €" x="120" y="0" width="60" height="7" align="right"/>
  </detail>
</report>)")
            .arg(pictureBase64()),
        QString());
    return ReportLayout::layOut(report, {{QStringLiteral("Votes"), &votes}});
}

QString outputPath(const QString &name)
{
    // The folder named at build time is created if needed, and the files written there remain
    // after the test.
    QDir().mkpath(QStringLiteral(ZMB_TEST_OUTPUT_DIR));
    return QStringLiteral(ZMB_TEST_OUTPUT_DIR "/") + name;
}

// Gives the program's standard output. A timeout after 30 s or a non-zero exit records a test
// failure but still returns what was printed.
QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        ADD_FAILURE() << program.toStdString() << " failed (poppler-utils installed?): "
                      << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

TEST(ReportOutputTest, writesAnA4PdfByZmbWithEmbeddedFontsAndJpegPictures)
{
    db::ClientDataSet votes;
    const ReportDocument document = orderDocument(votes);
    const QString fileName = outputPath(QStringLiteral("report-layer.pdf"));
    exportPdf(document, fileName, QStringLiteral("Bestellung"));

    const QString info = run(QStringLiteral("pdfinfo"), {fileName});
    EXPECT_TRUE(info.contains(QRegularExpression("Author:\\s+ZMB\n"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression("Creator:\\s+ZMB\n")));
    EXPECT_TRUE(info.contains(QRegularExpression("Title:\\s+Bestellung\n")));
    EXPECT_TRUE(info.contains(QStringLiteral("(A4)")));
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+1\n")));
    const QString text = run(QStringLiteral("pdftotext"),
                             {QStringLiteral("-layout"), fileName, QStringLiteral("-")});
    // 13,80 € is the Roma group sum, 2 × 6.90.
    for (const char *expected : {"Bestellliste", "Pizzeria Roma", "Pizza Salami", "13,80 €",
                                 "Wok Haus", "Gebratene Nudeln", "5,50 €"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                                << text.toStdString();
    // The first two lines of pdffonts output are headers. The regular expression needs "yes" in
    // the first of the three yes/no columns, the embedded one, for each font line.
    const QStringList fonts =
        run(QStringLiteral("pdffonts"), {fileName}).split(u'\n', Qt::SkipEmptyParts).mid(2);
    ASSERT_FALSE(fonts.isEmpty());
    for (const QString &font : fonts)
        EXPECT_TRUE(font.contains(QRegularExpression("\\s+yes\\s+(yes|no)\\s+(yes|no)\\s+")))
            << font.toStdString();
    // The PNG from the template must appear as a 60 × 40 RGB image with 3 components of 8 bits,
    // stored as JPEG.
    const QString images = run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), fileName});
    EXPECT_TRUE(images.contains(QRegularExpression("image\\s+60\\s+40\\s+rgb\\s+3\\s+8\\s+jpeg")))
        << images.toStdString();
}

TEST(ReportOutputTest, anUnwritablePdfFileIsAClearErrorAndLeavesNothing)
{
    db::ClientDataSet votes;
    const ReportDocument document = orderDocument(votes);
    QTemporaryDir folder;
    // The folder "fehlt" does not exist, so the file cannot be opened.
    const QString fileName = folder.filePath(QStringLiteral("fehlt/Bestellung.pdf"));
    try {
        exportPdf(document, fileName);
        FAIL() << "wrote into a missing folder";
    } catch (const ReportError &error) {
        EXPECT_TRUE(error.message().startsWith(
            QStringLiteral("Die PDF-Datei \"%1\" kann nicht geschrieben werden: ").arg(fileName)))
            << error.message().toStdString();
    }
    // The failed export must not leave a partial file.
    EXPECT_FALSE(QFile::exists(fileName));
}

TEST(ReportOutputTest, paintsAPageAsAPicture)
{
    db::ClientDataSet votes;
    const ReportDocument document = orderDocument(votes);
    const QImage page = PagePainter(document).pageImage(0, 100);
    // At 100 dots per inch an A4 page of 210 × 297 mm is 826.8 × 1169.3 pixels, rounded to 827 ×
    // 1169.
    EXPECT_EQ(page.size(), QSize(827, 1169));
    page.save(outputPath(QStringLiteral("report-layer.png")));
    // The picture sits at the title's right: 165 mm from the paper's left, 15 mm down.
    EXPECT_EQ(page.pixelColor(qRound(175 / 25.4 * 100), qRound(20 / 25.4 * 100)),
              QColor(200, 60, 40));
    // The top left corner lies in the blank margin.
    EXPECT_EQ(page.pixelColor(5, 5), QColor(Qt::white));
}

TEST(ReportOutputTest, thePreviewGoesToTheTestResponder)
{
    db::ClientDataSet votes;
    const ReportDocument document = orderDocument(votes);
    QStringList seen;
    // The responder gets the document and title in place of a window; the one it replaced is put
    // back afterwards, so later tests see the real preview.
    const PreviewResponder previous =
        setPreviewResponder([&seen](const ReportDocument &shown, const QString &title) {
            seen << title << shown.pageTexts(0).at(0);
        });
    showPrintPreview(document, QStringLiteral("Bestellung"));
    setPreviewResponder(previous);
    EXPECT_EQ(seen, QStringList({"Bestellung", "Bestellliste"}));
}

TEST(ReportOutputTest, theRealPreviewOpensMaximisedAndModal)
{
    db::ClientDataSet votes;
    const ReportDocument document = orderDocument(votes);
    bool wasMaximised = false;
    bool wasModal = false;
    // The handler checks the shown preview widget and closes it, so that showPrintPreview returns.
    answerModalWindow<QWidget>([&] { showPrintPreview(document, QStringLiteral("Bestellung")); },
                               [&](QWidget &preview) {
                                   wasMaximised = preview.isMaximized();
                                   wasModal = preview.isModal();
                                   preview.close();
                               });
    EXPECT_TRUE(wasMaximised);
    EXPECT_TRUE(wasModal);
}
