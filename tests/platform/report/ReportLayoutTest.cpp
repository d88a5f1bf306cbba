/*
 * Checks how a report template is laid out into pages of positioned texts, using the order rows in
 * memory. Each test reads template text and lays it out against a dataset registered as "Votes".
 * It then compares the texts on each page, their rectangles in millimetres, and the position of
 * the dataset afterwards. The tests cover groups with sums, page breaks, an empty dataset, text
 * that wraps and pushes what lies below it, and the error messages for a missing dataset or field.
 */
#include "OrderRows.h"

#include "platform/report/ReportError.h"
#include "platform/report/ReportLayout.h"
#include "platform/report/TemplateReader.h"

#include <gtest/gtest.h>

using namespace report;

namespace {

// One group per provider, with a footer giving the count of portions and the price times portions.
// A summary totals the whole report, and the page footer keeps its placeholders unresolved in the
// laid-out texts.
const QString groupedTemplate = QStringLiteral(R"(<report dataset="Votes">
  <title height="10"><field name="Anbieter" x="0" y="0" width="100" height="10"/></title>
  <pageHeader height="5"><label x="0" y="0" width="50" height="5">Kopf</label></pageHeader>
  <group field="Anbieter">
    <header height="8"><field name="Anbieter" x="0" y="0" width="80" height="8"/></header>
    <footer height="8">
      <field name="Anbieter" x="0" y="0" width="40" height="8"/>
      <sum field="Anzahl" format="0" x="40" y="0" width="20" height="8"/>
      <sum field="Preis" factor="Anzahl" format="#,##0.00 €" x="60" y="0" width="40" height="8"/>
    </footer>
  </group>
  <detail height="6">
    <field name="Kuerzel" x="0" y="0" width="20" height="6"/>
    <field name="Gericht" x="20" y="0" width="60" height="6"/>
  </detail>
  <summary height="8"><sum field="Preis" factor="Anzahl" x="0" y="0" width="40" height="8"/></summary>
  <pageFooter height="5"><label x="0" y="0" width="50" height="5">Seite {page} von {pages}</label></pageFooter>
</report>)");

// The template text is read and its "Votes" dataset is bound to the given rows for the layout.
ReportDocument layOut(const QString &text, db::ClientDataSet &rows)
{
    return ReportLayout::layOut(TemplateReader::read(text, QString()),
                                {{QStringLiteral("Votes"), &rows}});
}

} // namespace

TEST(ReportLayoutTest, printsGroupsWithHeadersFootersAndSums)
{
    db::ClientDataSet votes;
    fillOrderRows(votes, {{"Pizzeria Roma", "AB", "Pizza Salami", 2, "", u"6.90"},
                          {"Pizzeria Roma", "CD", "Pizza Tonno", 1, "ohne Zwiebeln", u"7.20"},
                          {"Wok Haus", "EF", "Gebratene Nudeln", 1, "", u"5.50"}});
    // The dataset stands on record 2 before the layout, and the layout must hand it back there.
    votes.setRecNo(2);
    const ReportDocument document = layOut(groupedTemplate, votes);
    ASSERT_EQ(document.pageCount(), 1);
    // The Roma footer shows 3 portions and 2 × 6.90 + 7.20 = 21.00, formatted as "21,00 €". The
    // summary adds 5.50 to make 26,50, with no format given.
    EXPECT_EQ(document.pageTexts(0),
              QStringList({"Pizzeria Roma", "Kopf", "Pizzeria Roma", "AB", "Pizza Salami", "CD",
                           "Pizza Tonno", "Pizzeria Roma", "3", "21,00 €", "Wok Haus", "EF",
                           "Gebratene Nudeln", "Wok Haus", "1", "5,50 €", "26,50",
                           "Seite {page} von {pages}"}));
    // The layout walks the records but restores the position and turns the controls back on.
    EXPECT_EQ(votes.recNo(), 2);
    EXPECT_FALSE(votes.controlsDisabled());
    // Bands follow each other down the page from the top margin.
    const ReportPage &page = document.pages[0];
    // The page margin is 15 mm, so the title starts at 15, the page header at 15 + 10 = 25 and the
    // first group header at 25 + 5 = 30.
    EXPECT_EQ(page.items[0].rect, QRectF(15, 15, 100, 10));
    EXPECT_EQ(page.items[1].rect.top(), 25);
    EXPECT_EQ(page.items[2].rect.top(), 30);
    // The page footer sits at the foot of an A4 page: 297 mm minus the 15 mm margin minus its own
    // 5 mm height.
    EXPECT_EQ(page.items.back().rect.top(), 297 - 15 - 5);
}

TEST(ReportLayoutTest, breaksPagesAndRepeatsThePageHeader)
{
    db::ClientDataSet votes;
    fillOrderRows(votes, {});
    // i / 20 gives 5 providers of 20 rows each, every row with one portion at price 1.
    for (int i = 0; i < 100; ++i) {
        votes.append();
        votes.fieldByName(u"Anbieter").setValue(QStringLiteral("Anbieter %1").arg(i / 20));
        votes.fieldByName(u"Kuerzel").setValue(QStringLiteral("K%1").arg(i));
        votes.fieldByName(u"Anzahl").setValue(1);
        votes.fieldByName(u"Preis").setValue(1);
        votes.post();
    }
    const ReportDocument document = layOut(groupedTemplate, votes);
    ASSERT_GE(document.pageCount(), 3);
    for (int i = 0; i < document.pageCount(); ++i) {
        for (const Element &item : document.pages[i].items) {
            EXPECT_GE(item.rect.top(), 15);
            // The small tolerance allows for rounding in the bottom edge.
            EXPECT_LE(item.rect.bottom(), 297 - 15 + 0.001);
        }
        EXPECT_TRUE(document.pageTexts(i).contains("Kopf"));
        EXPECT_EQ(document.pageTexts(i).last(), "Seite {page} von {pages}");
    }
    // A group header never ends a page.
    for (const ReportPage &page : document.pages)
        EXPECT_FALSE(page.items[page.items.size() - 2].text.startsWith("Anbieter"));
    const QStringList lastPage = document.pageTexts(document.pageCount() - 1);
    // The summary on the last page is 100 rows × 1 × 1, formatted as "100,00".
    EXPECT_EQ(lastPage.at(lastPage.size() - 2), "100,00");
}

TEST(ReportLayoutTest, anEmptyDatasetPrintsTitleAndZeroSums)
{
    db::ClientDataSet votes;
    fillOrderRows(votes, {});
    const ReportDocument document = layOut(groupedTemplate, votes);
    ASSERT_EQ(document.pageCount(), 1);
    // With no rows the title's field adds no text and no group prints. The sum with no format
    // shows "0".
    EXPECT_EQ(document.pageTexts(0), QStringList({"Kopf", "0", "Seite {page} von {pages}"}));
}

TEST(ReportLayoutTest, longTextsWrapAndTheRowGrowsWithThem)
{
    // Words that fit their column, and one word far longer than it, which breaks where it must.
    for (const QString &remarks : {QString(40, u'x').replace(u'x', "lang "), QString(100, u'x')}) {
        db::ClientDataSet votes;
        fillOrderRows(votes,
                      {{"A", "AB", "Pizza", 1, remarks, u"1"}, {"A", "CD", "Pasta", 1, "", u"1"}});
        const ReportDocument document = layOut(QStringLiteral(R"(<report dataset="Votes">
  <detail height="6">
    <field name="Kuerzel" x="0" y="0" width="20" height="6" frame="bottom"/>
    <field name="Optionen" x="20" y="0" width="40" height="6" wrap="true"/>
  </detail></report>)"),
                                               votes);
        // Two rows with two fields each give four items; items[1] is the wrapped remarks of the
        // first row.
        const std::vector<Element> &items = document.pages[0].items;
        ASSERT_EQ(items.size(), 4u);
        EXPECT_GT(items[1].rect.height(), 20) << remarks.toStdString();
        // The framed Kuerzel field in the same row grows to the height of the wrapped text, and
        // the next row starts at the new bottom.
        EXPECT_EQ(items[0].rect.height(), items[1].rect.height());
        EXPECT_EQ(items[2].rect.top(), items[1].rect.bottom());
    }
}

TEST(ReportLayoutTest, whatStandsBelowAGrowingTextMovesDown)
{
    db::ClientDataSet votes;
    fillOrderRows(votes, {{QString(45, u'W'), "AB", "Pizza", 1, "", u"1"}});
    const ReportDocument document = layOut(QStringLiteral(R"(<report dataset="Votes">
  <title height="30">
    <label x="100" y="0" width="80" height="5">Datum</label>
    <box x="0" y="5" width="180" height="12" fill="#e4e9f0"/>
    <field name="Anbieter" x="0" y="5" width="180" height="12" font-size="22" wrap="true"/>
    <label x="0" y="20" width="30" height="6" frame="bottom">Kürzel</label>
  </title></report>)"),
                                           votes);
    const std::vector<Element> &items = document.pages[0].items;
    ASSERT_EQ(items.size(), 4u);
    // How far the 45-character provider name, at 22 points and wrapped, grew past its 12 mm.
    const double grown = items[2].rect.height() - 12;
    EXPECT_GT(grown, 5);
    // The Datum label stands beside the growing field, not below it, so it stays where the
    // template put it.
    EXPECT_EQ(items[0].rect, QRectF(115, 15, 80, 5));
    // The box has the field's own rectangle, so it grows with the field.
    EXPECT_EQ(items[1].rect, items[2].rect);
    // The Kürzel label starts at y 20, below the field, so it moves down by the growth and keeps
    // its height.
    EXPECT_DOUBLE_EQ(items[3].rect.top(), 15 + 20 + grown);
    EXPECT_DOUBLE_EQ(items[3].rect.height(), 6);
}

TEST(ReportLayoutTest, namesTheDatasetOrFieldTheDataLacks)
{
    db::ClientDataSet votes;
    fillOrderRows(votes, {{"A", "AB", "Pizza", 1, "", u"1"}});
    const QString unknownField = QStringLiteral(
        "<report dataset=\"Votes\">\n<detail height=\"6\">\n"
        "<field name=\"Betrag\" x=\"0\" y=\"0\" width=\"20\" height=\"6\"/></detail></report>");
    const QString unknownDataSet = QStringLiteral("<report dataset=\"Bestellungen\"/>");
    try {
        layOut(unknownField, votes);
        FAIL();
    } catch (const ReportError &error) {
        // The field element is on the third line of the template text, and the message names that
        // line.
        EXPECT_EQ(error.message(), "Die Datenmenge \"Votes\" hat kein Feld \"Betrag\" (Zeile 3 "
                                   "der Berichtsvorlage).");
    }
    try {
        layOut(unknownDataSet, votes);
        FAIL();
    } catch (const ReportError &error) {
        EXPECT_EQ(error.message(),
                  "Die Datenmenge \"Bestellungen\" der Berichtsvorlage gibt es nicht.");
    }
    // After both failures the dataset is still on the first record, where fillOrderRows left it.
    EXPECT_EQ(votes.recNo(), 1);
}
