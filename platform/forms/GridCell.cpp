#include "platform/forms/GridCell.h"

#include <QPainter>

namespace forms {

void drawCellDefault(GridCell &cell)
{
    QPainter &painter = cell.painter;
    painter.save();
    painter.fillRect(cell.rect, cell.background);
    painter.setClipRect(cell.rect);
    painter.setFont(cell.font);
    painter.setPen(cell.textColor);
    painter.drawText(cell.rect.adjusted(2, 0, -2, 0), int(cell.alignment), cell.text);
    painter.restore();
}

} // namespace forms
