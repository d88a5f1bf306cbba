#pragma once

#include "platform/db/DataLink.h"

#include <QPointer>
#include <QString>

#include <functional>

class QObject;

namespace db {

class Field;

// The link of a control that shows and edits one field: it finds the field by name when the
// dataset opens, tells the control when the field's value or the row changes (onDataChange),
// when editing starts or ends (onEditingChange) and when to write its value back
// (onUpdateData, only after the control marked its value modified).
class FieldDataLink : public DataLink
{
public:
    using Notify = std::function<void()>;

    FieldDataLink();

    const QString &fieldName() const { return m_fieldName; }
    void setFieldName(const QString &name);
    Field *field() const { return m_field; }
    // The control that owns the link, named in the error for a missing field.
    QObject *control() const { return m_control; }
    void setControl(QObject *control) { m_control = control; }

    bool canModify() const;
    // Starts editing when the field can be modified; whether the link edits now.
    bool edit() override;
    bool isEditing() const { return m_editing; }
    bool isModified() const { return m_modified; }
    // The control's value differs from the field's.
    void modified() { m_modified = true; }
    // Reloads the control's value from the field.
    void reset() { recordChanged(nullptr); }

    Notify onDataChange, onEditingChange, onUpdateData, onActiveChange;
    // Asked when the dataset wants the link's field focused; the control answers whether it took
    // the focus.
    std::function<bool()> onFocusRequest;

    void dataEvent(DataEvent event, const DataEventInfo &info) override;

protected:
    void activeChanged() override;
    void editingChanged() override;
    void focusControl(Field **field) override;
    void layoutChanged() override;
    void recordChanged(Field *field) override;
    void updateData() override;
    // Whether the control hears of another field at once also while the dataset's controls are
    // disabled; otherwise it learns of it when they are enabled again.
    virtual bool tellsFieldChangeWhileDisabled() const { return false; }

private:
    void updateField();
    void setField(Field *field);
    void setEditing(bool editing);

    QString m_fieldName;
    Field *m_field = nullptr;
    QPointer<QObject> m_control;
    bool m_editing = false;
    bool m_modified = false;
};

} // namespace db
