/*
 * Presents the dataset behind a data source as a read-only Qt table model. A private Link,
 * registered on the data source as a visual control, turns the dataset's notifications into model
 * updates: activation and layout changes rebuild everything through reload, edits and dataset
 * changes go to rowsChanged, scrolling moves the current row, and a record change repaints the
 * current row. The model caches only the shown columns, the row count and the current row; cell
 * values are read from the dataset on each request, by field name. Columns come from setColumns
 * or, while that list is empty, from every field of the open dataset.
 */
#include "platform/db/DataSetModel.h"

#include "platform/db/ClientDataSet.h"
#include "platform/db/DataLink.h"
#include "platform/db/DataSource.h"
#include "platform/db/DisplayFormat.h"

#include <utility>

namespace db {

namespace {

// Left and any value the switch does not list fall through to Qt::AlignLeft.
Qt::Alignment alignmentOf(FieldAlignment alignment)
{
    switch (alignment) {
    case FieldAlignment::Right:
        return Qt::AlignRight;
    case FieldAlignment::Center:
        return Qt::AlignHCenter;
    case FieldAlignment::Left:
        break;
    }
    return Qt::AlignLeft;
}

} // namespace

// Quiet while the dataset's controls are disabled, as a grid's link is; it hears of the changes
// when they are enabled again.
class DataSetModel::Link : public DataLink
{
public:
    // Marked as a visual control, so events the data source sends with visualLinks false (see
    // DataSource::notifyLinks) pass this link by.
    explicit Link(DataSetModel &model) : m_model(model) { setVisualControl(true); }

protected:
    void activeChanged() override { m_model.reload(); }
    void editingChanged() override { m_model.rowsChanged(); }
    void dataSetChanged() override { m_model.rowsChanged(); }
    // The scroll distance is not used; followCurrentRow reads the dataset's display row itself.
    void dataSetScrolled(int) override { m_model.followCurrentRow(); }
    void layoutChanged() override { m_model.reload(); }
    void recordChanged(Field *) override { m_model.currentRecordChanged(); }

private:
    DataSetModel &m_model;
};

// The link keeps a reference to this model and is owned by m_link, so it is destroyed with the
// model.
DataSetModel::DataSetModel(QObject *parent)
    : QAbstractTableModel(parent), m_link(std::make_unique<Link>(*this))
{}

DataSetModel::~DataSetModel() = default;

DataSource *DataSetModel::dataSource() const
{
    return m_link->dataSource();
}

void DataSetModel::setDataSource(DataSource *source)
{
    m_link->setDataSource(source);
    reload();
}

ClientDataSet *DataSetModel::dataSet() const
{
    return m_link->dataSet();
}

void DataSetModel::setColumns(const QList<GridColumn> &columns)
{
    m_columns = columns;
    reload();
}

// The field is looked up by the column's name on each call, so a configured column naming a field
// the dataset lacks gives null rather than a wrong field.
Field *DataSetModel::field(int column) const
{
    if (!isActive() || column < 0 || column >= m_shownColumns.size())
        return nullptr;
    return dataSet()->findField(m_shownColumns.at(column).fieldName);
}

Value DataSetModel::value(int row, int column) const
{
    const Field *shown = field(column);
    return shown ? value(row, shown->name()) : Value();
}

// The row is a display row, checked against the cached m_rowCount; the field is found by a linear,
// case-insensitive search in which the first match wins, and an unknown name gives an empty Value.
Value DataSetModel::value(int row, const QString &fieldName) const
{
    if (!isActive() || row < 0 || row >= m_rowCount)
        return {};
    const ClientDataSet &data = *dataSet();
    for (qsizetype i = 0; i < data.fieldCount(); ++i) {
        if (data.field(i).name().compare(fieldName, Qt::CaseInsensitive) == 0)
            return data.valueAt(row, i);
    }
    return {};
}

void DataSetModel::setCurrentRow(int row)
{
    // Out-of-range rows are ignored without error, and so is the row already current, so a view
    // echoing currentRowChanged back does not move the dataset again.
    if (!isActive() || row < 0 || row >= m_rowCount || row == m_currentRow)
        return;
    ClientDataSet &data = *dataSet();
    // Leaving a new row posts or drops it first, which may shift the rows after it.
    data.checkBrowseMode();
    // After checkBrowseMode the dataset may hold fewer records than the model still shows, so the
    // target is clamped to the last record; the dataset is then moved by a relative distance, e.g.
    // from display row 3 to row 8 with moveBy(5).
    const int target = std::min(row, data.recordCount() - 1);
    data.moveBy(target - data.displayRow());
}

int DataSetModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rowCount;
}

int DataSetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_shownColumns.size());
}

QVariant DataSetModel::data(const QModelIndex &index, int role) const
{
    // Rejects indexes that belong to another model or lie outside the current row and column
    // counts.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return displayText(index.row(), index.column());
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(alignment(index.column()) | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Row headers and sections outside the shown columns get the base class's default.
    if (orientation != Qt::Horizontal || section < 0 || section >= m_shownColumns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role != Qt::DisplayRole)
        return {};
    const GridColumn &column = m_shownColumns.at(section);
    // A header takes the column's title first, then the field's display label, and last the
    // configured field name when the dataset has no such field.
    if (!column.title.isEmpty())
        return column.title;
    const Field *shown = field(section);
    return shown ? shown->displayLabel() : column.fieldName;
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex &index) const
{
    // Editable is never set, which keeps views from opening editors.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren
                           : Qt::NoItemFlags;
}

bool DataSetModel::isActive() const
{
    // Both are needed: the link may report active while no dataset is attached.
    return m_link->isActive() && dataSet();
}

void DataSetModel::reload()
{
    // Everything is recomputed between beginResetModel and endResetModel so views never see the
    // new columns with the old row count.
    beginResetModel();
    m_shownColumns = columnsToShow();
    m_rowCount = isActive() ? dataSet()->displayRowCount() : 0;
    const int previousRow = std::exchange(m_currentRow, currentRowOfDataSet());
    // Views that follow the current row find it in place when they hear of the reset.
    endResetModel();
    // The signal follows the reset and only when the row changed, e.g. not when reopening leaves
    // row 0 current again.
    if (m_currentRow != previousRow)
        emit currentRowChanged(m_currentRow);
}

// Rows of unchanged number keep their places; values may have changed in any of them.
void DataSetModel::rowsChanged()
{
    // Row and column numbers are compared by count; any difference takes the full reset, otherwise
    // one dataChanged covers every cell, e.g. 20 rows and 4 columns give index (0,0) to (19,3).
    const int count = isActive() ? dataSet()->displayRowCount() : 0;
    if (count != m_rowCount || columnsToShow().size() != m_shownColumns.size()) {
        reload();
        return;
    }
    if (count > 0 && !m_shownColumns.isEmpty())
        emit dataChanged(index(0, 0), index(count - 1, int(m_shownColumns.size()) - 1));
    followCurrentRow();
}

void DataSetModel::currentRecordChanged()
{
    // A negative current row means there is none, and an empty column list has no cells, so
    // nothing is emitted then.
    if (m_currentRow >= 0 && !m_shownColumns.isEmpty())
        emit dataChanged(index(m_currentRow, 0),
                         index(m_currentRow, int(m_shownColumns.size()) - 1));
}

int DataSetModel::currentRowOfDataSet() const
{
    return isActive() ? dataSet()->displayRow() : -1;
}

void DataSetModel::followCurrentRow()
{
    const int row = currentRowOfDataSet();
    if (row == m_currentRow)
        return;
    m_currentRow = row;
    emit currentRowChanged(row);
}

QList<GridColumn> DataSetModel::columnsToShow() const
{
    // A configured list is returned as it stands, even while inactive; only an empty one with an
    // open dataset expands to every field, in field order.
    if (!m_columns.isEmpty() || !isActive())
        return m_columns;
    QList<GridColumn> everyField;
    for (qsizetype i = 0; i < dataSet()->fieldCount(); ++i)
        everyField.append(GridColumn(dataSet()->field(i).name()));
    return everyField;
}

QString DataSetModel::displayText(int row, int column) const
{
    const Field *shown = field(column);
    if (!shown)
        return {};
    const Value value = this->value(row, shown->name());
    const QString &format = m_shownColumns.at(column).displayFormat;
    // Null values and columns without a display format are left to the field's own text, so only
    // set values reach formatted().
    if (format.isEmpty() || value.isNull())
        return shown->displayText(value);
    return formatted(value, shown->type(), format);
}

Qt::Alignment DataSetModel::alignment(int column) const
{
    // A configured alignment wins over the field's; without a field the column is left-aligned.
    if (const auto &configured = m_shownColumns.at(column).alignment)
        return *configured;
    const Field *shown = field(column);
    return shown ? alignmentOf(shown->alignment()) : Qt::AlignLeft;
}

} // namespace db
