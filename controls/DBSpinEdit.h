#pragma once

#include "platform/db/FieldDataLink.h"
#include "platform/forms/SpinEdit.h"

namespace db {
class DataSource;
class Field;
} // namespace db

// The spin edit bound to a whole-number field: it shows the field's value (within its range,
// 0 for null) and follows the row. A change of the user first puts the dataset into edit state
// and is taken back when that fails; it reaches the field when the focus leaves or the row is
// posted.
class DBSpinEdit : public forms::SpinEdit
{
    Q_OBJECT
public:
    explicit DBSpinEdit(QWidget *parent = nullptr);

    QString DataField() const { return m_dataLink.fieldName(); }
    void setDataField(const QString &name) { m_dataLink.setFieldName(name); }
    db::DataSource *DataSource() const { return m_dataLink.dataSource(); }
    void setDataSource(db::DataSource *source) { m_dataLink.setDataSource(source); }
    db::Field *Field() const { return m_dataLink.field(); }

protected:
    void Change() override;
    void CMExit() override;

private:
    void dataChange();
    void updateData();
    void showValue(int value);

    db::FieldDataLink m_dataLink;
    bool m_showingField = false;
};
