/*
 * Lays a report template out over the rows of its main data set and produces a ReportDocument. run
 * first checks every data set and field the template names, then walks all rows: title and page
 * header at the start; for each row, footers of the groups whose key changed, their headers, the
 * detail band and running sums; finally the summary and the last page footer. place puts a band at
 * m_y and starts a new page when it does not fit, after stretchedHeight has made room for wrapped
 * texts. Sums are keyed by the address of the template's Element. The cursor position is restored
 * afterwards, also on error.
 */
#include "platform/report/ReportLayout.h"

#include "platform/db/ClientDataSet.h"
#include "platform/db/DisplayFormat.h"
#include "platform/report/PagePainter.h"
#include "platform/report/ReportError.h"

#include <QDateTime>
#include <QImage>
#include <QLocale>
#include <QPainter>

#include <algorithm>

namespace report {

namespace {

// Text is measured at the resolution of the PDF, so wrapped lines break where they print.
constexpr double measuringDpi = 1200;
constexpr double millimetresPerInch = 25.4;
// Lengths closer than this are the same edge.
constexpr double sameEdge = 0.01;

QImage &measuringDevice()
{
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        // 1200 dpi is 47244 dots per metre; the static image is built once and reused for every
        // measurement.
        const int dotsPerMetre = qRound(measuringDpi / millimetresPerInch * 1000);
        image.setDotsPerMeterX(dotsPerMetre);
        image.setDotsPerMeterY(dotsPerMetre);
        return image;
    }();
    return device;
}

// Measured by the rule the painter flows it with.
double wrappedTextHeight(const Element &item)
{
    const double pixelsPerMm = measuringDpi / millimetresPerInch;
    QPainter painter(&measuringDevice());
    painter.setFont(item.font);
    // A height of 1e7 pixels is effectively unbounded, so boundingRect reports the full wrapped
    // height. E.g. 50 mm at 47.24 pixels per mm is 2362 pixels wide, and a result of 472 pixels
    // means 10 mm.
    const QRectF area(0, 0, item.rect.width() * pixelsPerMm, 1e7);
    const QRectF used = painter.boundingRect(area, item.text, PagePainter::wrappingOption(item));
    return used.height() / pixelsPerMm;
}

// Where a band opens to make room, by how much: edge (from the band's top) -> extra height.
using Openings = std::map<double, double>;

// The total extra height of the openings at or above edge, within sameEdge, which is how far a
// point at that edge moves down. E.g. with openings {10: 2, 20: 3}, edge 15 gives 2 and edge 20
// gives 5.
double openedUpTo(const Openings &openings, double edge)
{
    double opened = 0;
    for (auto at = openings.begin(); at != openings.end() && at->first <= edge + sameEdge; ++at)
        opened += at->second;
    return opened;
}

void openAt(Openings &openings, double edge, double extra)
{
    // Openings closer than sameEdge merge and the larger extra wins, since one opening makes room
    // for both texts: 3 at 20, then 4 at 19.995, gives {20: 4}.
    auto at = openings.lower_bound(edge - sameEdge);
    if (at == openings.end() || at->first > edge + sameEdge)
        at = openings.emplace(edge, 0).first;
    at->second = std::max(at->second, extra);
}

// Below each wrapped text that needs more room than it has, by what it still lacks once the
// openings it spans have made it taller.
Openings openingsFor(const std::vector<Element> &items)
{
    std::vector<const Element *> wrapped;
    for (const Element &item : items) {
        if (item.wrap && !item.text.isEmpty())
            wrapped.push_back(&item);
    }
    // Sorted by bottom, so every opening above an item is known before that item is measured.
    std::sort(wrapped.begin(), wrapped.end(), [](const Element *a, const Element *b) {
        return a->rect.bottom() < b->rect.bottom();
    });
    Openings openings;
    for (const Element *item : wrapped) {
        // Openings inside the item, from its top to just above its bottom, already make it taller.
        // E.g. top 5, bottom 20, openings {12: 3}: spanned is 3, and a text needing 22 mm lacks 22
        // − 15 − 3 = 4, so 4 opens at 20.
        const double spanned = openedUpTo(openings, item->rect.bottom() - 2 * sameEdge) -
                               openedUpTo(openings, item->rect.top());
        const double lacking = wrappedTextHeight(*item) - item->rect.height() - spanned;
        if (lacking > 0)
            openAt(openings, item->rect.bottom(), lacking);
    }
    return openings;
}

QString filledLabel(QString text)
{
    const QDateTime now = QDateTime::currentDateTime();
    // Each label reads the clock itself, giving day.month.four-digit year and a 24-hour
    // hour:minute.
    text.replace(QStringLiteral("{date}"), now.toString(QStringLiteral("dd.MM.yyyy")));
    return text.replace(QStringLiteral("{time}"), now.toString(QStringLiteral("HH:mm")));
}

db::Decimal decimalOf(const db::Field &field)
{
    // A null field counts as a default-constructed Decimal.
    return field.isNull() ? db::Decimal() : field.value().toDecimal();
}

} // namespace

ReportDocument ReportLayout::layOut(const ReportTemplate &report, const DataSets &dataSets)
{
    ReportLayout layout(report, dataSets);
    layout.run();
    // The layout object lives only for this call, and its document is moved out.
    return std::move(layout.m_document);
}

ReportLayout::ReportLayout(const ReportTemplate &report, const DataSets &dataSets)
    : m_report(report), m_dataSets(dataSets)
{
    m_document.pageSize = report.pageSize;
}

void ReportLayout::run()
{
    // Every binding is checked before the cursor moves, so a misnamed field fails while the data
    // set is untouched.
    checkBindings();
    db::ClientDataSet &rows = dataSetOf(m_report.dataSet, 0);
    // disableControls is always paired with the enableControls in restorePosition, on both the
    // normal path and the error path.
    rows.disableControls();
    const db::ClientDataSet::Bookmark position = rows.bookmark();
    try {
        layOutRows(rows);
    } catch (...) {
        restorePosition(rows, position);
        throw;
    }
    restorePosition(rows, position);
}

void ReportLayout::restorePosition(db::ClientDataSet &rows, db::ClientDataSet::Bookmark position)
{
    // The cursor returns to its old row only when that bookmark is still valid; enableControls
    // runs either way.
    if (rows.bookmarkValid(position))
        rows.gotoBookmark(position);
    rows.enableControls();
}

// The title shows the first row's fields, a group footer the last row of its group.
void ReportLayout::layOutRows(db::ClientDataSet &rows)
{
    rows.first();
    startPage();
    place(m_report.title);
    place(m_report.pageHeader);
    m_pageContentTop = m_y;
    // A bookmark of 0 stands for no previous row.
    db::ClientDataSet::Bookmark previous = 0;
    for (; !rows.eof(); rows.next()) {
        printRow(rows, previous);
        previous = rows.bookmark();
    }
    if (previous != 0) {
        // The loop leaves the cursor at eof, so it steps back to the last row so that the footers
        // show that row's fields. With no rows, no footer is placed.
        rows.gotoBookmark(previous);
        closeGroups(0);
    }
    place(m_report.summary);
    finishPage();
}

void ReportLayout::printRow(db::ClientDataSet &rows, db::ClientDataSet::Bookmark previous)
{
    QList<db::Value> keys;
    for (const Group &group : m_report.groups)
        keys.append(rows.fieldByName(group.field).value());
    // The first row gives 0, which opens every group. E.g. groups [Country, City] with keys [DE,
    // Berlin] and then [DE, Hamburg] give 1: the City footer closes and the City header opens
    // again.
    const int changed = previous == 0 ? 0 : firstChangedGroup(keys);
    if (previous != 0 && changed < int(keys.size())) {
        const db::ClientDataSet::Bookmark current = rows.bookmark();
        // Footers are placed while the previous row is current, so they show the last row of the
        // group they close.
        rows.gotoBookmark(previous);
        closeGroups(changed);
        rows.gotoBookmark(current);
    }
    m_groupKeys = keys;
    openGroups(changed);
    place(m_report.detail);
    for (const Group &group : m_report.groups)
        addRowToSums(group.footer);
    // The row is added after the detail band is placed, and the summary totals every row.
    addRowToSums(m_report.summary);
}

int ReportLayout::firstChangedGroup(const QList<db::Value> &keys) const
{
    // Precondition: m_groupKeys holds the previous row's keys in the same group order.
    for (int i = 0; i < keys.size(); ++i) {
        if (!(keys[i] == m_groupKeys[i]))
            return i;
    }
    return int(keys.size());
}

void ReportLayout::openGroups(int from)
{
    for (int i = from; i < int(m_report.groups.size()); ++i) {
        const Group &group = m_report.groups[i];
        for (const Element &element : group.footer.elements)
            m_sums.erase(&element);
        // A header never stands alone at the foot of a page.
        place(group.header, m_report.detail.height);
    }
}

void ReportLayout::closeGroups(int from)
{
    // Innermost groups close first.
    for (int i = int(m_report.groups.size()) - 1; i >= from; --i)
        place(m_report.groups[i].footer);
}

void ReportLayout::addRowToSums(const Band &band)
{
    for (const Element &element : band.elements) {
        if (element.kind != ElementKind::Sum)
            continue;
        // A sum always reads the main data set, whatever data set the element names.
        const db::Field &field = fieldOf(m_report.dataSet, element.field, element.line);
        std::optional<db::Decimal> amount = decimalOf(field);
        if (!element.factorField.isEmpty())
            amount = product(
                *amount, decimalOf(fieldOf(m_report.dataSet, element.factorField, element.line)));
        if (amount)
            amount = sum(m_sums[&element], *amount);
        // An empty result from product or sum raises. m_sums[&element] starts from a default
        // Decimal on the first row.
        if (!amount)
            throw ReportError(QStringLiteral("Die Summe über das Feld \"%1\" (Zeile %2 der "
                                             "Vorlage) ist zu groß.")
                                  .arg(element.field)
                                  .arg(element.line));
        m_sums[&element] = *amount;
    }
}

void ReportLayout::place(const Band &band, double keepRoomBelow)
{
    if (!band.present)
        return;
    std::vector<Element> items = filled(band);
    const double height = stretchedHeight(band, items);
    // The bottom is where the page footer begins, or the bottom margin when there is none.
    const double bottom =
        m_report.pageSize.height() - m_report.margins.bottom() - m_report.pageFooter.height;
    // A new page starts only when the band does not fit and something below the page header is
    // already on the page, so a band taller than a page is placed once rather than starting empty
    // pages.
    if (m_y + height + keepRoomBelow > bottom && m_y > m_pageContentTop) {
        finishPage();
        startPage();
        place(m_report.pageHeader);
        m_pageContentTop = m_y;
    }
    ReportPage &page = m_document.pages.back();
    for (Element &item : items) {
        // Band rectangles are relative to the band, so they are shifted by the left margin and the
        // current y.
        item.rect.translate(m_report.margins.left(), m_y);
        page.items.push_back(std::move(item));
    }
    m_y += height;
}

std::vector<Element> ReportLayout::filled(const Band &band) const
{
    // The copies take the stretching, while the template's elements stay as written.
    std::vector<Element> items = band.elements;
    // Sums are kept by the template's elements, not by their copies.
    for (std::size_t i = 0; i < items.size(); ++i)
        items[i].text = textOf(band.elements[i]);
    return items;
}

QString ReportLayout::textOf(const Element &element) const
{
    switch (element.kind) {
    case ElementKind::Label:
        return filledLabel(element.text);
    case ElementKind::Field: {
        const db::Field &field = fieldOf(element.dataSet, element.field, element.line);
        // Without a format the field's display text is used; with one, db::formatted renders the
        // value for its type.
        return element.format.isEmpty()
                   ? field.displayText()
                   : db::formatted(field.value(), field.type(), element.format);
    }
    case ElementKind::Sum: {
        const auto found = m_sums.find(&element);
        // A sum not yet accumulated shows a default Decimal, in the default locale's notation.
        const db::Decimal total = found == m_sums.end() ? db::Decimal() : found->second;
        return element.format.isEmpty() ? total.toLocaleString(QLocale())
                                        : db::formatNumber(total, element.format);
    }
    default:
        return QString();
    }
}

// Wrapped texts that need more room than they have make their band taller: the band opens
// below each of them, whatever reaches down to that edge grows and whatever stands below it
// moves down, so frames stay in one row and nothing is covered.
double ReportLayout::stretchedHeight(const Band &band, std::vector<Element> &items) const
{
    const Openings openings = openingsFor(items);
    if (openings.empty())
        return band.height;
    for (Element &item : items) {
        // The bottom is taken before the top moves. An item grows by the openings above its bottom
        // and moves down by those at or above its top: top 5 and bottom 20 with {20: 4} become 5
        // and 24, and an item at 20 moves to 24.
        const double bottom = item.rect.bottom() + openedUpTo(openings, item.rect.bottom());
        item.rect.moveTop(item.rect.top() + openedUpTo(openings, item.rect.top()));
        item.rect.setBottom(bottom);
    }
    // The band grows by every opening up to its own height.
    return band.height + openedUpTo(openings, band.height);
}

void ReportLayout::startPage()
{
    m_document.pages.emplace_back();
    m_y = m_report.margins.top();
    m_pageContentTop = m_y;
}

void ReportLayout::finishPage()
{
    // Without a page footer the page is left as it is.
    if (!m_report.pageFooter.present)
        return;
    // The footer always stands at the bottom of the page, however much content the page holds.
    m_y = m_report.pageSize.height() - m_report.margins.bottom() - m_report.pageFooter.height;
    std::vector<Element> items = filled(m_report.pageFooter);
    for (Element &item : items) {
        item.rect.translate(m_report.margins.left(), m_y);
        m_document.pages.back().items.push_back(std::move(item));
    }
}

void ReportLayout::checkBindings() const
{
    dataSetOf(m_report.dataSet, 0);
    for (const Group &group : m_report.groups) {
        fieldOf(m_report.dataSet, group.field, group.line);
        checkBand(group.header);
        checkBand(group.footer);
    }
    for (const Band *band : {&m_report.title, &m_report.pageHeader, &m_report.detail,
                             &m_report.summary, &m_report.pageFooter})
        checkBand(*band);
}

void ReportLayout::checkBand(const Band &band) const
{
    for (const Element &element : band.elements) {
        if (element.kind == ElementKind::Field)
            fieldOf(element.dataSet, element.field, element.line);
        if (element.kind == ElementKind::Sum) {
            fieldOf(m_report.dataSet, element.field, element.line);
            if (!element.factorField.isEmpty())
                fieldOf(m_report.dataSet, element.factorField, element.line);
        }
    }
}

db::ClientDataSet &ReportLayout::dataSetOf(const QString &name, int line) const
{
    // An empty name means the main data set.
    const QString wanted = name.isEmpty() ? m_report.dataSet : name;
    db::ClientDataSet *dataSet = m_dataSets.value(wanted);
    // A line of 0 or less gives the message without a line number.
    if (dataSet == nullptr && line <= 0)
        throw ReportError(
            QStringLiteral("Die Datenmenge \"%1\" der Berichtsvorlage gibt es nicht.").arg(wanted));
    if (dataSet == nullptr)
        throw ReportError(QStringLiteral("Die Datenmenge \"%1\" der Berichtsvorlage (Zeile %2) "
                                         "gibt es nicht.")
                              .arg(wanted)
                              .arg(line));
    if (!dataSet->isActive())
        throw ReportError(
            QStringLiteral("Die Datenmenge \"%1\" der Berichtsvorlage ist nicht geöffnet.")
                .arg(wanted));
    return *dataSet;
}

db::Field &ReportLayout::fieldOf(const QString &dataSet, const QString &field, int line) const
{
    db::ClientDataSet &data = dataSetOf(dataSet, line);
    db::Field *found = data.findField(field);
    if (found == nullptr)
        throw ReportError(QStringLiteral("Die Datenmenge \"%1\" hat kein Feld \"%2\" (Zeile %3 "
                                         "der Berichtsvorlage).")
                              .arg(dataSet.isEmpty() ? m_report.dataSet : dataSet, field)
                              .arg(line));
    return *found;
}

} // namespace report
