#pragma once

#include "platform/db/FieldDataLink.h"

#include <QCheckBox>

namespace db {
class DataSource;
class Field;
} // namespace db

// The check box bound to a field: ticked while the field holds ValueChecked, unticked otherwise
// (letter case aside). A click of the user toggles it only when the dataset can be put into edit
// state; the field gets ValueChecked or ValueUnchecked when the focus leaves or the row is
// posted. OnClick follows each toggle by the user, not the ones the row brings.
class DBCheckBox : public QCheckBox
{
    Q_OBJECT
public:
    explicit DBCheckBox(QWidget *parent = nullptr);

    QString DataField() const { return m_dataLink.fieldName(); }
    void setDataField(const QString &name) { m_dataLink.setFieldName(name); }
    db::DataSource *DataSource() const { return m_dataLink.dataSource(); }
    void setDataSource(db::DataSource *source) { m_dataLink.setDataSource(source); }
    db::Field *Field() const { return m_dataLink.field(); }

    const QString &ValueChecked() const { return m_valueChecked; }
    void setValueChecked(const QString &value);
    const QString &ValueUnchecked() const { return m_valueUnchecked; }
    void setValueUnchecked(const QString &value) { m_valueUnchecked = value; }

signals:
    void OnClick();

protected:
    void nextCheckState() override;
    bool event(QEvent *event) override;

private:
    void dataChange();
    void updateData();

    db::FieldDataLink m_dataLink;
    QString m_valueChecked = QStringLiteral("True");
    QString m_valueUnchecked = QStringLiteral("False");
};
