#pragma once

#include "platform/forms/BlobPictureCache.h"
#include "platform/forms/Color.h"
#include "platform/forms/DBCtrlGridPanel.h"

#include <QWidget>

#include <memory>

class QScrollBar;

namespace db {
class ClientDataSet;
class DataSource;
} // namespace db

namespace forms {

// The data-aware control grid: one tile (panel) per dataset row, ColCount tiles across and
// RowCount down, sharing the grid's area left of its scroll bar. The tiles follow the dataset:
// its current row's tile is always shown, in SelectedColor, and the shown rows move by whole
// lines of tiles. Clicking a tile, the arrow and page keys, the wheel and the scroll bar move
// the dataset. Each shown tile is filled with its colour and then painted by OnPaintPanel;
// tiles out of sight are never painted.
//
// Keys: OnKeyDown comes first (a key set to 0 goes no further); then Left/Right move one row,
// Up/Down one line of tiles, Page Up/Down a page, Home/End to the first and last row.
// A click on a tile makes its row current, then OnClick; the second press of a double click
// gives OnDblClick instead. A row being inserted has no tile until it is posted.
class DBCtrlGrid : public QWidget
{
    Q_OBJECT
public:
    explicit DBCtrlGrid(QWidget *parent = nullptr);
    ~DBCtrlGrid() override;

    db::DataSource *DataSource() const;
    void setDataSource(db::DataSource *source);

    // At least 1 each.
    int ColCount() const { return m_colCount; }
    void setColCount(int count);
    int RowCount() const { return m_rowCount; }
    void setRowCount(int count);
    int PanelCount() const { return m_colCount * m_rowCount; }
    // The tiles' size now, and the size the grid asks for per tile.
    int PanelWidth() const;
    int PanelHeight() const;
    void setPanelSize(const QSize &size);

    TColor Color() const { return m_color; }
    void setColor(TColor color);
    TColor SelectedColor() const { return m_selectedColor; }
    void setSelectedColor(TColor color);

    // The row of the first tile (1 for the dataset's first row).
    int TopRecNo() const { return m_topLine * m_colCount + 1; }
    // The tile of the current row; -1 when there is none.
    int PanelIndex() const;
    QRect panelRect(int panelIndex) const;
    // The tile showing a row at the point; -1 where there is none.
    int panelAt(const QPoint &point) const;

    BlobPictureCache &pictureCache() { return m_pictures; }

    QSize sizeHint() const override;

signals:
    void OnPaintPanel(forms::DBCtrlGridPanel &panel);
    void OnClick();
    void OnDblClick();
    void OnKeyDown(int &Key, Qt::KeyboardModifiers Shift);
    // The focus entered the grid within its window.
    void OnEnter();
    void OnMouseEnter();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void enterEvent(QEnterEvent *event) override;

private:
    class Link;

    db::ClientDataSet *shownDataSet() const;
    int lineCount() const;
    // Brings the current row into sight and the scroll bar up to date.
    void followDataSet();
    void scrollTo(int line);
    void moveTo(int recNo);
    void moveBy(int distance);
    bool navigate(int key);
    void paintPanel(QPainter &canvas, int panelIndex, db::ClientDataSet &dataSet);
    void repaintCurrentPanel();
    QRect clientArea() const;

    std::unique_ptr<Link> m_link;
    QScrollBar *m_scrollBar;
    BlobPictureCache m_pictures;
    int m_colCount = 1;
    int m_rowCount = 3;
    QSize m_panelSize{200, 72};
    int m_topLine = 0;
    bool m_following = false;
    TColor m_color = clWindow;
    TColor m_selectedColor = clSkyBlue;
};

} // namespace forms
