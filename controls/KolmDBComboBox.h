#pragma once

#include "controls/KolmComboBox.h"
#include "platform/db/FieldDataLink.h"

namespace db {
class DataSource;
class Field;
} // namespace db

// The data-aware styled combo box: shows entry i of Items for a field that stores entry i of
// ItemsValue (with ItemsValue empty, the shown text itself). It always shows the field's value,
// in every state of the dataset; a choice of the user first puts the dataset into edit state and
// is taken back when that fails, and reaches the field when the focus leaves or the row is
// posted.
class TKolmDBComboBox : public TKolmComboBox
{
    Q_OBJECT
public:
    explicit TKolmDBComboBox(QWidget *AOwner = nullptr);

    QString DataField() const { return FDataLink.fieldName(); }
    void setDataField(const QString &value) { FDataLink.setFieldName(value); }
    db::DataSource *DataSource() const { return FDataLink.dataSource(); }
    void setDataSource(db::DataSource *value) { FDataLink.setDataSource(value); }
    db::Field *Field() const { return FDataLink.field(); }

    // The shown entries; assigning them shows the field's value against the new ones.
    QStringList Items() const;
    void setItems(const QStringList &value);
    // What the field stores for the entry of Items at the same position.
    QStringList ItemsValue() const { return FValueItems; }
    void setItemsValue(const QStringList &value) { FValueItems = value; }
    // Kept with the form; read by nothing.
    QStringList ItemsValue_ML() const { return FValueItems_ML; }
    void setItemsValue_ML(const QStringList &value) { FValueItems_ML = value; }

    // The data link's read-only flag, which also blocks the combo box itself.
    bool ReadOnly() const override { return FDataLink.isReadOnly(); }
    void setReadOnly(bool value) override;
    // The entries and both value lists.
    void Clear() override;
    void setComboStyle(forms::TComboBoxStyle style) override;
    void hidePopup() override;

protected:
    bool CNDropDown() override;
    void DropDown() override;
    void CMEnter() override;
    void CMExit() override;
    void KeyDown(int &Key, Qt::KeyboardModifiers Shift) override;
    void KeyPress(QChar &Key) override;
    void Change() override;
    void mousePressEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void DataChange();
    void EditingChange();
    void UpdateData();
    void SetComboValue(const QString &value);
    void SetComboText(const QString &value);
    QString GetComboText() const;
    void SetEditReadOnly();
    void ApplyColorRule();
    bool IsListStyle() const { return ComboStyle() == forms::csDropDownList; }
    // Starts editing for a change of the user; when that fails, the field's value is shown
    // again.
    bool EditOrShowField();
    void selectText();

    db::FieldDataLink FDataLink;
    QStringList FValueItems;
    QStringList FValueItems_ML;
};
