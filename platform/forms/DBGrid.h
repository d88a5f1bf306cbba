#pragma once

#include "platform/db/DataSetModel.h"
#include "platform/forms/GridCell.h"
#include "platform/forms/WinControl.h"

#include <QMenu>
#include <QPointer>
#include <QTableView>

#include <functional>

namespace forms {

class GridIndicator;

// The read-only data grid: the rows of a data source in configured columns with titles, whole
// rows selected, the selected row being the dataset's current row both ways. An optional
// indicator column marks the current row; a popup menu opens on the right mouse button. Tab and
// Shift+Tab pass the focus on, leaving the row as it is; setTabKeyNavigation(true) makes them move
// between the columns instead.
//
// Every cell goes through the owner-drawing handler when one is set: it gets the cell with the
// platform's colours (selected: the highlight, else the grid's Color) and may change them before
// it calls drawCellDefault, and read the row's fields through dataModel().value(). Without a
// handler the grid draws each cell the default way.
class DBGrid : public WinControl<DBGrid, QTableView>
{
    Q_OBJECT
public:
    using DrawColumnCell = std::function<void(DBGrid &grid, GridCell &cell)>;

    explicit DBGrid(QWidget *parent = nullptr);

    db::DataSetModel &dataModel() { return m_model; }
    const db::DataSetModel &dataModel() const { return m_model; }
    db::DataSource *DataSource() const { return m_model.dataSource(); }
    void setDataSource(db::DataSource *source) { m_model.setDataSource(source); }
    // Columns in order; a width below 0 takes the default width.
    void setColumns(const QList<db::GridColumn> &columns) { m_model.setColumns(columns); }

    bool Indicator() const;
    void setIndicator(bool shown);
    bool Titles() const;
    void setTitles(bool shown);
    void setTitleFont(const QFont &font);
    QMenu *PopupMenu() const { return m_popupMenu; }
    void setPopupMenu(QMenu *menu) { m_popupMenu = menu; }
    void setOnDrawColumnCell(DrawColumnCell handler);

    // The cell's rectangle in the viewport's coordinates.
    QRect cellRect(int row, int column) const { return visualRect(m_model.index(row, column)); }

signals:
    void OnChange();
    void OnEnter();
    void OnExit();
    void OnKeyDown(int &Key, Qt::KeyboardModifiers Shift);
    void OnKeyPress(QChar &Key);
    void OnMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, QPoint At);
    void OnMouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, QPoint At);
    void OnResize();
    // A double click in the rows' area, after its first click made the row current.
    void OnDblClick();

protected:
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void paintCell(QPainter &painter, const QStyleOptionViewItem &option, const QModelIndex &index);
    void showCurrentRow(int row);
    void applyColumnWidths();
    void applyRowHeight();

    db::DataSetModel m_model;
    GridIndicator *m_indicator;
    QPointer<QMenu> m_popupMenu;
    DrawColumnCell m_onDrawColumnCell;
};

} // namespace forms
