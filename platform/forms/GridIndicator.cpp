/*
 * Draws the indicator column as a vertical header. Every section is painted as a button face with
 * shadow lines on the right and bottom, and only the section of the current row also gets the
 * arrow.
 */
#include "platform/forms/GridIndicator.h"

#include "platform/forms/Color.h"

#include <QPainter>
#include <QPolygon>

namespace forms {

namespace {

// Width in pixels; fixed, so the user cannot resize the column.
constexpr int indicatorWidth = 11;

} // namespace

GridIndicator::GridIndicator(QWidget *parent) : QHeaderView(Qt::Vertical, parent)
{
    setSectionResizeMode(QHeaderView::Fixed);
    setSectionsClickable(false);
    setFixedWidth(indicatorWidth);
}

void GridIndicator::setCurrentRow(int row)
{
    // Avoids repainting when the same row is set again.
    if (row == m_currentRow)
        return;
    m_currentRow = row;
    // The whole viewport is repainted, so the arrow disappears from the old row as well.
    viewport()->update();
}

void GridIndicator::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    painter->fillRect(rect, toQColor(clBtnFace));
    painter->setPen(toQColor(clBtnShadow));
    painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    if (logicalIndex != m_currentRow)
        return;
    const QPoint centre = rect.center();
    // A right-pointing triangle 4 wide and 8 high; with the centre at (5, 10) its corners are (3,
    // 6), (7, 10) and (3, 14).
    const QPolygon arrow{QPoint(centre.x() - 2, centre.y() - 4), QPoint(centre.x() + 2, centre.y()),
                         QPoint(centre.x() - 2, centre.y() + 4)};
    painter->setBrush(toQColor(clBtnText));
    painter->setPen(Qt::NoPen);
    painter->drawPolygon(arrow);
}

} // namespace forms
