/*
 * Lays dataset rows out as tiles and ties the grid's scroll position, counted in lines of ColCount
 * tiles, to the dataset's current row. The nested DataLink passes dataset notices on to
 * followDataSet or repaintCurrentPanel. Clicks, keys, the wheel and the scroll bar only move the
 * dataset or the top line; followDataSet then clamps m_topLine and updates the scroll bar.
 * m_following marks the scroll bar changes that followDataSet makes itself. Painting emits
 * OnPaintPanel for each visible tile, with a DBCtrlGridPanel that reads that tile's row.
 */
#include "platform/forms/DBCtrlGrid.h"

#include "platform/db/ClientDataSet.h"
#include "platform/db/DataLink.h"
#include "platform/forms/ExceptionRouting.h"
#include "platform/forms/Focus.h"
#include "platform/forms/KeyPhases.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

namespace forms {

// Tells the grid of every change of the dataset that moves or changes tiles.
class DBCtrlGrid::Link : public db::DataLink
{
public:
    explicit Link(DBCtrlGrid &grid) : m_grid(grid) { setVisualControl(true); }

protected:
    void activeChanged() override { m_grid.followDataSet(); }
    void dataSetChanged() override { m_grid.followDataSet(); }
    void editingChanged() override { m_grid.repaintCurrentPanel(); }
    void recordChanged(db::Field *field) override
    {
        // A change to one field only repaints the current tile. A null field means the whole
        // record changed, so the grid follows the dataset again.
        field ? m_grid.repaintCurrentPanel() : m_grid.followDataSet();
    }

private:
    DBCtrlGrid &m_grid;
};

DBCtrlGrid::DBCtrlGrid(QWidget *parent)
    : QWidget(parent), m_link(std::make_unique<Link>(*this)),
      m_scrollBar(new QScrollBar(Qt::Vertical, this))
{
    trackActiveControls();
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_scrollBar->setEnabled(false);
    connect(m_scrollBar, &QScrollBar::valueChanged, this, [this](int line) {
        // Values set by followDataSet itself are skipped here; otherwise its setValue would call
        // scrollTo and move the dataset a second time.
        if (!m_following)
            guarded(this, [&] { scrollTo(line); });
    });
}

DBCtrlGrid::~DBCtrlGrid()
{
    m_link->setDataSource(nullptr);
}

db::DataSource *DBCtrlGrid::DataSource() const
{
    return m_link->dataSource();
}

void DBCtrlGrid::setDataSource(db::DataSource *source)
{
    m_link->setDataSource(source);
    followDataSet();
}

void DBCtrlGrid::setColCount(int count)
{
    const int top = TopRecNo();
    // Clamping to at least 1 keeps the divisions by m_colCount in PanelWidth, lineCount and the
    // line arithmetic away from zero.
    m_colCount = qMax(1, count);
    m_topLine = (top - 1) / m_colCount;
    updateGeometry();
    followDataSet();
}

void DBCtrlGrid::setRowCount(int count)
{
    m_rowCount = qMax(1, count);
    updateGeometry();
    followDataSet();
}

int DBCtrlGrid::PanelWidth() const
{
    // Integer division leaves the leftover pixels unused at the right; for example, 301 pixels
    // over 3 columns gives tiles of 100.
    return clientArea().width() / m_colCount;
}

int DBCtrlGrid::PanelHeight() const
{
    return clientArea().height() / m_rowCount;
}

void DBCtrlGrid::setPanelSize(const QSize &size)
{
    m_panelSize = size;
    updateGeometry();
}

void DBCtrlGrid::setColor(TColor color)
{
    m_color = color;
    update();
}

void DBCtrlGrid::setSelectedColor(TColor color)
{
    m_selectedColor = color;
    update();
}

int DBCtrlGrid::PanelIndex() const
{
    const db::ClientDataSet *dataSet = shownDataSet();
    // The row number minus TopRecNo gives the tile; for example, current row 8 with TopRecNo 7 is
    // tile 1. A row scrolled out of sight, or no current row, falls outside the range and gives
    // -1.
    const int index = dataSet ? dataSet->recNo() - TopRecNo() : -1;
    return index >= 0 && index < PanelCount() ? index : -1;
}

QRect DBCtrlGrid::panelRect(int panelIndex) const
{
    const int column = panelIndex % m_colCount;
    const int row = panelIndex / m_colCount;
    return QRect(column * PanelWidth(), row * PanelHeight(), PanelWidth(), PanelHeight());
}

int DBCtrlGrid::panelAt(const QPoint &point) const
{
    const db::ClientDataSet *dataSet = shownDataSet();
    if (!dataSet || PanelWidth() <= 0 || PanelHeight() <= 0 || point.x() < 0 || point.y() < 0)
        return -1;
    const int column = point.x() / PanelWidth();
    const int row = point.y() / PanelHeight();
    const int index = row * m_colCount + column;
    // A point in the scroll bar strip gives a column past m_colCount, and a tile beyond the last
    // record is not shown. With 10 records, TopRecNo 7 and 6 tiles, index 4 would be row 11 and
    // gives -1.
    const bool shown =
        column < m_colCount && row < m_rowCount && TopRecNo() + index <= dataSet->recordCount();
    return shown ? index : -1;
}

QSize DBCtrlGrid::sizeHint() const
{
    // The grid asks for PanelSize per tile plus the scroll bar's width; the real tile size then
    // follows the widget's size.
    return QSize(m_panelSize.width() * m_colCount + m_scrollBar->sizeHint().width(),
                 m_panelSize.height() * m_rowCount);
}

// ---- following the dataset ----

db::ClientDataSet *DBCtrlGrid::shownDataSet() const
{
    // An inactive link yields no dataset, which each caller takes to mean nothing to show or move.
    return m_link->isActive() ? m_link->dataSet() : nullptr;
}

int DBCtrlGrid::lineCount() const
{
    const db::ClientDataSet *dataSet = shownDataSet();
    // Lines round up: 10 records in 3 columns make 4 lines.
    return dataSet ? (dataSet->recordCount() + m_colCount - 1) / m_colCount : 0;
}

void DBCtrlGrid::followDataSet()
{
    const db::ClientDataSet *dataSet = shownDataSet();
    // The last top line that still fills the grid: 4 lines and 3 rows give 1, and fewer lines than
    // rows give 0.
    const int lastTop = qMax(0, lineCount() - m_rowCount);
    if (dataSet && dataSet->recNo() > 0) {
        const int currentLine = (dataSet->recNo() - 1) / m_colCount;
        m_topLine = qBound(currentLine - m_rowCount + 1, m_topLine, currentLine);
    }
    // This second clamp matters when there is no current row or the data has shrunk. It cannot
    // push the current line out of sight, since that line is always below lineCount.
    m_topLine = qBound(0, m_topLine, lastTop);
    // setRange and setValue may emit valueChanged; this flag keeps the constructor's connection
    // from treating that as a user scroll.
    m_following = true;
    m_scrollBar->setRange(0, lastTop);
    m_scrollBar->setPageStep(m_rowCount);
    m_scrollBar->setValue(m_topLine);
    m_scrollBar->setEnabled(lastTop > 0);
    m_following = false;
    update();
}

// Shows another line of tiles first; the current row keeps its place among the tiles.
void DBCtrlGrid::scrollTo(int line)
{
    db::ClientDataSet *dataSet = shownDataSet();
    if (!dataSet)
        return;
    // The current row moves as far as the shown rows do. Scrolling 2 lines in 3 columns moves it 6
    // rows, clamped to the dataset's first and last rows.
    const int distance = (line - m_topLine) * m_colCount;
    m_topLine = line;
    moveTo(qBound(1, dataSet->recNo() + distance, dataSet->recordCount()));
    // followDataSet then clamps m_topLine against the row the dataset actually reached.
    followDataSet();
}

void DBCtrlGrid::moveTo(int recNo)
{
    // Nothing moves when the dataset has no current row. Otherwise the target is reached by a move
    // relative to the current row.
    if (db::ClientDataSet *dataSet = shownDataSet(); dataSet && dataSet->recNo() > 0)
        dataSet->moveBy(recNo - dataSet->recNo());
}

void DBCtrlGrid::moveBy(int distance)
{
    if (db::ClientDataSet *dataSet = shownDataSet())
        dataSet->moveBy(distance);
}

bool DBCtrlGrid::navigate(int key)
{
    db::ClientDataSet *dataSet = shownDataSet();
    if (!dataSet)
        return false;
    switch (key) {
    case Qt::Key_Left:
        moveBy(-1);
        return true;
    case Qt::Key_Right:
        moveBy(1);
        return true;
    case Qt::Key_Up:
        moveBy(-m_colCount);
        return true;
    case Qt::Key_Down:
        moveBy(m_colCount);
        return true;
    case Qt::Key_PageUp:
        // A page is every tile: with 3 columns and 2 rows, Page Down moves 6 rows ahead.
        moveBy(-PanelCount());
        return true;
    case Qt::Key_PageDown:
        moveBy(PanelCount());
        return true;
    case Qt::Key_Home:
        dataSet->first();
        return true;
    case Qt::Key_End:
        dataSet->last();
        return true;
    default:
        return false;
    }
}

// ---- painting ----

QRect DBCtrlGrid::clientArea() const
{
    return rect().adjusted(0, 0, -m_scrollBar->width(), 0);
}

void DBCtrlGrid::repaintCurrentPanel()
{
    if (const int index = PanelIndex(); index >= 0)
        update(panelRect(index));
}

void DBCtrlGrid::paintEvent(QPaintEvent *event)
{
    QPainter canvas(this);
    // The whole damaged area is filled first, so the empty grid and the space past the last tile
    // show the window colour.
    canvas.fillRect(event->rect(), palette().color(QPalette::Window));
    db::ClientDataSet *dataSet = shownDataSet();
    if (!dataSet)
        return;
    // Tiles past the last record are skipped: 10 records, TopRecNo 7 and 6 tiles give 4 painted
    // tiles.
    const int shown = qMin(PanelCount(), dataSet->recordCount() - TopRecNo() + 1);
    for (int index = 0; index < shown; ++index) {
        if (panelRect(index).intersects(event->rect()))
            paintPanel(canvas, index, *dataSet);
    }
}

void DBCtrlGrid::paintPanel(QPainter &canvas, int panelIndex, db::ClientDataSet &dataSet)
{
    const QRect tile = panelRect(panelIndex);
    const int recNo = TopRecNo() + panelIndex;
    const bool current = recNo == dataSet.recNo();
    canvas.save();
    // The clip keeps a paint handler inside its own tile. save and restore undo the clip, and any
    // painter state the handler changed, before the focus frame is drawn.
    canvas.setClipRect(tile);
    canvas.fillRect(tile, toQColor(current ? m_selectedColor : m_color));
    DBCtrlGridPanel panel(canvas, tile, recNo, current, dataSet, m_pictures);
    guarded(this, [&] { emit OnPaintPanel(panel); });
    canvas.restore();
    // The dotted frame marks the current tile only while the grid has the focus; this is why focus
    // in and out repaint that tile.
    if (current && hasFocus()) {
        canvas.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
        canvas.drawRect(tile.adjusted(1, 1, -2, -2));
    }
}

// ---- events ----

bool DBCtrlGrid::event(QEvent *event)
{
    if (event->type() == ActiveControlEvent::enterType()) {
        guarded(this, [this] { emit OnEnter(); });
        // The enter notice is consumed here and not passed on to QWidget::event.
        return true;
    }
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
        repaintCurrentPanel();
    if (event->type() == QEvent::EnabledChange)
        update();
    return QWidget::event(event);
}

void DBCtrlGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The bar keeps its preferred width along the right edge at full height. followDataSet then
    // updates the scroll bar and repaints.
    const int barWidth = m_scrollBar->sizeHint().width();
    m_scrollBar->setGeometry(width() - barWidth, 0, barWidth, height());
    followDataSet();
}

void DBCtrlGrid::mousePressEvent(QMouseEvent *event)
{
    QWidget::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const int index = panelAt(event->position().toPoint());
    // Presses outside any shown tile, including empty tiles after the last record, get only
    // QWidget's default handling.
    if (index < 0)
        return;
    guarded(this, [&] {
        // The row becomes current before OnClick, so handlers see the clicked row.
        moveTo(TopRecNo() + index);
        emit OnClick();
    });
}

void DBCtrlGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Outside a tile, the base class handles the second press as an ordinary press. On a tile,
    // only OnDblClick is emitted, so no second OnClick fires.
    if (event->button() != Qt::LeftButton || panelAt(event->position().toPoint()) < 0) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    guarded(this, [this] { emit OnDblClick(); });
}

void DBCtrlGrid::keyPressEvent(QKeyEvent *event)
{
    bool handled = false;
    guarded(this, [&] {
        int key = KeyCode(*event);
        emit OnKeyDown(key, event->modifiers());
        // A handler may set Key to 0 to consume the key. Otherwise navigate decides, and keys it
        // does not know go on to QWidget.
        handled = key == 0 || navigate(key);
    });
    if (handled)
        event->accept();
    else
        QWidget::keyPressEvent(event);
}

void DBCtrlGrid::wheelEvent(QWheelEvent *event)
{
    const int delta = event->angleDelta().y();
    if (delta == 0) {
        QWidget::wheelEvent(event);
        return;
    }
    // Each wheel event moves one row whatever its size; turning up (a positive delta) moves back.
    guarded(this, [&] { moveBy(delta > 0 ? -1 : 1); });
    event->accept();
}

void DBCtrlGrid::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    guarded(this, [this] { emit OnMouseEnter(); });
}

} // namespace forms
