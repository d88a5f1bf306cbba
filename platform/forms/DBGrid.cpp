/*
 * Shows a db::DataSetModel in a read-only QTableView; its selection follows the model's current
 * row, and a GridIndicator serves as the row header. Choosing a cell asks the model to move the
 * dataset. When the model's current row changes or the model resets, showCurrentRow brings the
 * selection and the indicator back in step. Cells are drawn by a delegate that calls paintCell,
 * which hands each cell to the OnDrawColumnCell handler when one is set and to drawCellDefault
 * otherwise.
 */
#include "platform/forms/DBGrid.h"

#include "platform/db/Field.h"
#include "platform/forms/GridCellDelegate.h"
#include "platform/forms/GridIndicator.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QPainter>

namespace forms {

namespace {

constexpr int defaultColumnWidth = 64;

} // namespace

DBGrid::DBGrid(QWidget *parent)
    : WinControl<DBGrid, QTableView>(parent), m_indicator(new GridIndicator(this))
{
    setVerticalHeader(m_indicator);
    setModel(&m_model);
    setItemDelegate(new GridCellDelegate(
        [this](QPainter &painter, const QStyleOptionViewItem &option, const QModelIndex &index) {
            paintCell(painter, option, index);
        },
        this));
    setEditTriggers(NoEditTriggers);
    setSelectionBehavior(SelectRows);
    setSelectionMode(SingleSelection);
    // Tab passes the focus on unless a grid is set to move between its columns with it.
    setTabKeyNavigation(false);
    setWordWrap(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    connect(&m_model, &db::DataSetModel::currentRowChanged, this, &DBGrid::showCurrentRow);
    connect(&m_model, &QAbstractItemModel::modelReset, this, [this] {
        applyColumnWidths();
        // After a reset, column widths are applied before the current row is selected again,
        // because a reset drops the view's selection.
        showCurrentRow(m_model.currentRow());
    });
    applyRowHeight();
}

bool DBGrid::Indicator() const
{
    return !m_indicator->isHidden();
}

void DBGrid::setIndicator(bool shown)
{
    m_indicator->setVisible(shown);
}

bool DBGrid::Titles() const
{
    return !horizontalHeader()->isHidden();
}

void DBGrid::setTitles(bool shown)
{
    horizontalHeader()->setVisible(shown);
}

void DBGrid::setTitleFont(const QFont &font)
{
    horizontalHeader()->setFont(font);
    // The title row is at least one line of the title font plus 4 pixels high.
    horizontalHeader()->setMinimumHeight(QFontMetrics(font).height() + 4);
}

void DBGrid::setOnDrawColumnCell(DrawColumnCell handler)
{
    m_onDrawColumnCell = std::move(handler);
    // The viewport repaints so the new handler takes effect on visible cells at once.
    viewport()->update();
}

void DBGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    // An invalid index, or a move within the current row (only the column changed), leaves the
    // dataset alone.
    if (!current.isValid() || current.row() == m_model.currentRow())
        return;
    guarded(this, [&] { m_model.setCurrentRow(current.row()); });
    // The dataset may have refused to move: the grid shows where it is.
    if (m_model.currentRow() != current.row())
        showCurrentRow(m_model.currentRow());
}

void DBGrid::contextMenuEvent(QContextMenuEvent *event)
{
    if (!m_popupMenu) {
        QTableView::contextMenuEvent(event);
        return;
    }
    // With a popup menu set, it replaces Qt's default handling and opens at the pointer's screen
    // position.
    m_popupMenu->popup(event->globalPos());
    event->accept();
}

void DBGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTableView::mouseDoubleClickEvent(event);
    // OnDblClick comes after Qt's own handling, and only for the left button.
    if (event->button() == Qt::LeftButton)
        guarded(this, [this] { emit OnDblClick(); });
}

void DBGrid::focusInEvent(QFocusEvent *event)
{
    QTableView::focusInEvent(event);
    // The whole viewport repaints on focus in and out, so drawn cells can reflect the grid's
    // focus.
    viewport()->update();
}

void DBGrid::focusOutEvent(QFocusEvent *event)
{
    QTableView::focusOutEvent(event);
    viewport()->update();
}

void DBGrid::changeEvent(QEvent *event)
{
    WinControl<DBGrid, QTableView>::changeEvent(event);
    // Row heights follow the font, so a font change resizes every row.
    if (event->type() == QEvent::FontChange)
        applyRowHeight();
}

void DBGrid::paintCell(QPainter &painter, const QStyleOptionViewItem &option,
                       const QModelIndex &index)
{
    // A cell counts as current by the model's current row, not by Qt's selection.
    GridCell cell = gridCellAt(*this, painter, option, index, index.row() == m_model.currentRow());
    cell.alignment = index.data(Qt::TextAlignmentRole).value<Qt::Alignment>();
    if (m_onDrawColumnCell)
        m_onDrawColumnCell(*this, cell);
    else
        drawCellDefault(cell);
}

void DBGrid::showCurrentRow(int row)
{
    m_indicator->setCurrentRow(row);
    if (row < 0) {
        // With no current row (-1), the view shows no selection.
        selectionModel()->clear();
        return;
    }
    // The column stays where it was, or is the first when none is current. min clamps it when the
    // model has fewer columns; with no columns it becomes -1, the index is invalid, and nothing is
    // selected.
    const int column = std::max(currentIndex().column(), 0);
    const QModelIndex index = m_model.index(row, std::min(column, m_model.columnCount() - 1));
    if (!index.isValid())
        return;
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                 QItemSelectionModel::Rows);
    // scrollTo keeps the selected row in view whenever the dataset moves.
    scrollTo(index);
}

void DBGrid::applyColumnWidths()
{
    const QList<db::GridColumn> &columns = m_model.columns();
    for (int i = 0; i < columns.size(); ++i) {
        const int width = columns.at(i).width;
        const QString title = m_model.headerData(i, Qt::Horizontal).toString();
        const int titleWidth = horizontalHeader()->fontMetrics().horizontalAdvance(title) + 8;
        // A negative stored width means automatic: the wider of 64 pixels and the title text plus
        // 8. For example, a title 90 pixels wide gives a column of 98.
        setColumnWidth(i, width >= 0 ? width : std::max(defaultColumnWidth, titleWidth));
    }
}

void DBGrid::applyRowHeight()
{
    // Both the minimum and the default are set, so rows keep at least one text line plus 4 pixels.
    const int height = fontMetrics().height() + 4;
    verticalHeader()->setMinimumSectionSize(height);
    verticalHeader()->setDefaultSectionSize(height);
}

} // namespace forms
