#pragma once

#include "platform/db/FieldDataLink.h"

#include <QString>

class QObject;

namespace db {
class DataSource;
class Field;
} // namespace db

namespace forms {

// The properties that bind a control to one field of a data source, over the control's field
// data link. A data-aware control derives from its widget and from this.
template <class Link = db::FieldDataLink> class DataFieldControl
{
public:
    DataFieldControl(const DataFieldControl &) = delete;
    DataFieldControl &operator=(const DataFieldControl &) = delete;

    QString DataField() const { return m_link.fieldName(); }
    void setDataField(const QString &name) { m_link.setFieldName(name); }
    db::DataSource *DataSource() const { return m_link.dataSource(); }
    void setDataSource(db::DataSource *source) { m_link.setDataSource(source); }
    db::Field *Field() const { return m_link.field(); }

protected:
    // The control is named in the error for a missing field.
    explicit DataFieldControl(QObject *control) { m_link.setControl(control); }
    ~DataFieldControl() = default;

    Link m_link;
};

} // namespace forms
