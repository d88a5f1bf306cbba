#pragma once

#include "platform/forms/Color.h"
#include "platform/forms/GridCell.h"
#include "platform/forms/WinControl.h"

#include <QTableWidget>

#include <functional>

namespace forms {

// The read-only grid of texts: cells addressed by column and row, the first FixedRows rows
// being title rows drawn in FixedColor, whole rows selected; Tab and Shift+Tab pass the focus on
// unless setTabKeyNavigation(true) makes them move between the cells. Row 0 counts like any other
// row: RowCount includes the title rows, and the program may make a title row current (it shows no
// selection there).
//
// Every cell goes through the owner-drawing handler when one is set, with the platform's colours
// and its text; it may draw on its own or call drawCellDefault.
class StringGrid : public WinControl<StringGrid, QTableWidget>
{
    Q_OBJECT
public:
    using DrawCell = std::function<void(StringGrid &grid, GridCell &cell)>;

    explicit StringGrid(QWidget *parent = nullptr);

    int ColCount() const { return columnCount(); }
    void setColCount(int count);
    // Shrinking drops the texts of the rows that go.
    int RowCount() const { return rowCount(); }
    void setRowCount(int count);
    int FixedRows() const { return m_fixedRows; }
    void setFixedRows(int rows);
    TColor FixedColor() const { return m_fixedColor; }
    void setFixedColor(TColor color);

    // Empty outside the grid.
    QString Cells(int column, int row) const;
    // Outside the grid nothing is stored.
    void setCells(int column, int row, const QString &text);

    // The current row; -1 only while the grid has no rows.
    int Row() const { return currentRow(); }
    void setRow(int row);

    int ColWidths(int column) const { return columnWidth(column); }
    void setColWidths(int column, int width) { setColumnWidth(column, width); }
    int DefaultRowHeight() const;
    void setDefaultRowHeight(int height);

    void setOnDrawCell(DrawCell handler);

signals:
    void OnChange();
    void OnEnter();
    void OnExit();
    void OnKeyDown(int &Key, Qt::KeyboardModifiers Shift);
    void OnKeyPress(QChar &Key);
    void OnMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, QPoint At);
    void OnMouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, QPoint At);
    void OnResize();

private:
    void paintCell(QPainter &painter, const QStyleOptionViewItem &option, const QModelIndex &index);
    void markFixedRows();

    int m_fixedRows = 1;
    TColor m_fixedColor = clBtnFace;
    DrawCell m_onDrawCell;
};

} // namespace forms
