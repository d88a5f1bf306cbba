#pragma once

#include "platform/db/FieldDataLink.h"

#include <QLabel>

namespace db {
class DataSource;
class Field;
} // namespace db

namespace forms {

// A data-aware label: shows the display text of one field of the current row, as plain text
// (a name never turns into markup), and nothing while there is no field.
class DBText : public QLabel
{
    Q_OBJECT
public:
    explicit DBText(QWidget *parent = nullptr);

    QString DataField() const { return m_link.fieldName(); }
    void setDataField(const QString &name) { m_link.setFieldName(name); }
    db::DataSource *DataSource() const { return m_link.dataSource(); }
    void setDataSource(db::DataSource *source) { m_link.setDataSource(source); }
    db::Field *Field() const { return m_link.field(); }

private:
    void showField();

    db::FieldDataLink m_link;
};

} // namespace forms
