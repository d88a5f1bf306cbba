/*
 * Builds a grid cell from the view's option and index, and draws it the default way.
 */
#include "platform/forms/GridCell.h"

#include "platform/forms/TextDrawing.h"

#include <QModelIndex>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <QWidget>

namespace forms {

GridCell gridCellAt(const QWidget &grid, QPainter &painter, const QStyleOptionViewItem &option,
                    const QModelIndex &index, bool selected)
{
    const QPalette &palette = grid.palette();
    // fixed stays false and the alignment stays left and vertically centred; the handler may
    // change them.
    return GridCell{.painter = painter,
                    .rect = option.rect,
                    .row = index.row(),
                    .column = index.column(),
                    .selected = selected,
                    .focused = grid.hasFocus(),
                    .text = singleLine(index.data().toString()),
                    .background = palette.color(selected ? QPalette::Highlight : QPalette::Base),
                    .textColor =
                        palette.color(selected ? QPalette::HighlightedText : QPalette::Text),
                    .font = grid.font()};
}

void drawCellDefault(GridCell &cell)
{
    QPainter &painter = cell.painter;
    // Save and restore leave the painter as the handler passed it in, despite the clip, pen and
    // font set here.
    painter.save();
    painter.fillRect(cell.rect, cell.background);
    // Long text is cut at the cell's edge instead of spilling into the next cell.
    painter.setClipRect(cell.rect);
    painter.setFont(cell.font);
    painter.setPen(cell.textColor);
    painter.drawText(cell.rect.adjusted(2, 0, -2, 0), int(cell.alignment), cell.text);
    painter.restore();
}

} // namespace forms
