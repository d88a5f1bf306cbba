#pragma once

#include "platform/db/GridColumn.h"
#include "platform/db/Value.h"

#include <QAbstractTableModel>
#include <QList>

#include <memory>

namespace db {

class ClientDataSet;
class DataSource;
class Field;

// The rows of a data source's dataset as a table model, one column per configured grid column
// (every field when none is configured). It follows the dataset through a data link: rows come
// and go with a model reset, changed values with dataChanged, and the dataset's current row is
// the model's current row (currentRowChanged). Setting the current row moves the dataset.
// While a row is inserted the model shows it at its place. Read-only.
class DataSetModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit DataSetModel(QObject *parent = nullptr);
    ~DataSetModel() override;

    DataSource *dataSource() const;
    void setDataSource(DataSource *source);
    ClientDataSet *dataSet() const;

    const QList<GridColumn> &columns() const { return m_shownColumns; }
    // An empty list shows every field of the open dataset.
    void setColumns(const QList<GridColumn> &columns);
    // The field a column shows; null while the dataset is closed or has no such field.
    Field *field(int column) const;
    Value value(int row, int column) const;
    Value value(int row, const QString &fieldName) const;

    // -1 when there is none (closed or empty dataset).
    int currentRow() const { return m_currentRow; }
    // Moves the dataset there; what the dataset raises (a refused post, a handler) passes on.
    void setCurrentRow(int row);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

signals:
    // Also after a reset that left another row current.
    void currentRowChanged(int row);

private:
    class Link;
    friend class Link;

    bool isActive() const;
    void reload();
    void rowsChanged();
    void currentRecordChanged();
    int currentRowOfDataSet() const;
    void followCurrentRow();
    QList<GridColumn> columnsToShow() const;
    QString displayText(int row, int column) const;
    Qt::Alignment alignment(int column) const;

    std::unique_ptr<Link> m_link;
    QList<GridColumn> m_columns;
    QList<GridColumn> m_shownColumns;
    int m_rowCount = 0;
    int m_currentRow = -1;
};

} // namespace db
