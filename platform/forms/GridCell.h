#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>
#include <Qt>

class QModelIndex;
class QPainter;
class QStyleOptionViewItem;
class QWidget;

namespace forms {

// One cell of a grid as its owner-drawing handler gets it. The handler may change the colours,
// the font and the text before it asks for the default drawing, or draw on its own.
struct GridCell
{
    QPainter &painter;
    QRect rect;
    int row = 0;
    int column = 0;
    // The cell belongs to the current row (grids that select whole rows) or is the current cell.
    bool selected = false;
    // The grid holds the keyboard focus.
    bool focused = false;
    // A title cell of a fixed row.
    bool fixed = false;
    QString text;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    QColor background;
    QColor textColor;
    QFont font;
};

// A grid's cell at the index as the grid hands it to its handler: the item's text on one line
// (line breaks as blanks) in the grid's font, in the highlight colours when selected, else on the
// grid's base colour.
GridCell gridCellAt(const QWidget &grid, QPainter &painter, const QStyleOptionViewItem &option,
                    const QModelIndex &index, bool selected);

// The platform's drawing of a cell: fills the rectangle with the background and draws the text
// inside a margin of 2 pixels, clipped to the cell.
void drawCellDefault(GridCell &cell);

} // namespace forms
