/*
 * Builds the text grid on a QTableWidget: a delegate sends the painting of each cell to paintCell,
 * which marks title rows and hands the cell to the owner-drawing handler or to drawCellDefault.
 * Changes of the size or of FixedRows rerun markFixedRows, which gives every cell an item and sets
 * its flags, so Cells and setCells work on any cell inside the grid. Row heights carry one extra
 * pixel for the grid line.
 */
#include "platform/forms/StringGrid.h"

#include "platform/forms/GridCellDelegate.h"

#include <QHeaderView>

namespace forms {

StringGrid::StringGrid(QWidget *parent) : WinControl<StringGrid, QTableWidget>(parent)
{
    setItemDelegate(new GridCellDelegate(
        [this](QPainter &painter, const QStyleOptionViewItem &option, const QModelIndex &index) {
            paintCell(painter, option, index);
        },
        this));
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    setEditTriggers(NoEditTriggers);
    setSelectionBehavior(SelectRows);
    setSelectionMode(SingleSelection);
    // As in the data grid, Tab passes the focus on unless asked to move between the columns.
    setTabKeyNavigation(false);
    setWordWrap(false);
    setDefaultRowHeight(24);
}

void StringGrid::setColCount(int count)
{
    // A negative count becomes zero.
    setColumnCount(std::max(count, 0));
    markFixedRows();
}

void StringGrid::setRowCount(int count)
{
    QTableWidget::setRowCount(std::max(count, 0));
    markFixedRows();
    // A grid that has just gained its first rows gets a current row: the first one below the title
    // rows, or the last row when all are title rows. With 1 fixed row and 5 rows that is row 1;
    // with 3 fixed rows and 2 rows, min(3, 1) gives row 1.
    if (currentRow() < 0 && rowCount() > 0)
        setRow(std::min(m_fixedRows, rowCount() - 1));
}

void StringGrid::setFixedRows(int rows)
{
    m_fixedRows = std::max(rows, 0);
    markFixedRows();
    viewport()->update();
}

void StringGrid::setFixedColor(TColor color)
{
    m_fixedColor = color;
    viewport()->update();
}

QString StringGrid::Cells(int column, int row) const
{
    const QTableWidgetItem *cell = item(row, column);
    return cell ? cell->text() : QString();
}

void StringGrid::setCells(int column, int row, const QString &text)
{
    if (QTableWidgetItem *cell = item(row, column))
        cell->setText(text);
}

void StringGrid::setRow(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    // A title row becomes current with the selection cleared, so it shows none; any other row is
    // selected whole. The current column is kept, or is 0 when there is none.
    setCurrentCell(row, std::max(currentColumn(), 0),
                   row < m_fixedRows
                       ? QItemSelectionModel::Clear
                       : QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// The height of a row's cells; the grid line below them comes on top.
int StringGrid::DefaultRowHeight() const
{
    return verticalHeader()->defaultSectionSize() - 1;
}

void StringGrid::setDefaultRowHeight(int height)
{
    // Both sizes get the extra pixel for the grid line; the minimum keeps a row from being made
    // lower than the height.
    verticalHeader()->setMinimumSectionSize(height + 1);
    verticalHeader()->setDefaultSectionSize(height + 1);
}

void StringGrid::setOnDrawCell(DrawCell handler)
{
    m_onDrawCell = std::move(handler);
    viewport()->update();
}

void StringGrid::paintCell(QPainter &painter, const QStyleOptionViewItem &option,
                           const QModelIndex &index)
{
    const bool fixed = index.row() < m_fixedRows;
    GridCell cell =
        gridCellAt(*this, painter, option, index, !fixed && index.row() == currentRow());
    if (fixed) {
        cell.fixed = true;
        // Title rows replace the cell's platform background with FixedColor.
        cell.background = toQColor(m_fixedColor);
    }
    if (m_onDrawCell)
        m_onDrawCell(*this, cell);
    else
        drawCellDefault(cell);
}

// Every cell holds an item; those of the title rows cannot be picked by the user.
void StringGrid::markFixedRows()
{
    for (int row = 0; row < rowCount(); ++row) {
        for (int column = 0; column < columnCount(); ++column) {
            QTableWidgetItem *cell = item(row, column);
            if (!cell) {
                cell = new QTableWidgetItem;
                setItem(row, column, cell);
            }
            cell->setFlags(row < m_fixedRows ? Qt::NoItemFlags
                                             : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        }
    }
}

} // namespace forms
