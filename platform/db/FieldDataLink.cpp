/*
 * Connects one control to one field of the linked dataset. DataLink calls the protected overrides
 * as the dataset opens, changes layout, moves rows or edits. Those overrides lead to updateField,
 * which looks the field up by name, and setField, which recomputes the editing state and reloads
 * the control. The optional callbacks run through notify. m_modified records that the control
 * holds a value to write back; a reload or a change of editing state clears it.
 */
#include "platform/db/FieldDataLink.h"

#include "platform/db/ClientDataSet.h"
#include "platform/db/DatabaseError.h"

namespace db {

namespace {

void notify(const FieldDataLink::Notify &handler)
{
    if (handler)
        handler();
}

} // namespace

FieldDataLink::FieldDataLink()
{
    setVisualControl(true);
}

void FieldDataLink::setFieldName(const QString &name)
{
    // Setting the same name again skips the lookup, which would otherwise raise for a missing
    // field.
    if (name == m_fieldName)
        return;
    m_fieldName = name;
    updateField();
}

bool FieldDataLink::canModify() const
{
    return !isReadOnly() && m_field && m_field->canModify();
}

bool FieldDataLink::edit()
{
    if (canModify())
        DataLink::edit();
    // The result comes from m_editing, which editingChanged sets, not from whether edit was
    // attempted.
    return m_editing;
}

void FieldDataLink::dataEvent(DataEvent event, const DataEventInfo &info)
{
    DataLink::dataEvent(event, info);
    if (event != DataEvent::DisabledStateChange)
        return;
    if (info.enabled)
        updateField();
    else
        m_field = nullptr;
}

void FieldDataLink::activeChanged()
{
    updateField();
    notify(onActiveChange);
}

void FieldDataLink::editingChanged()
{
    setEditing(DataLink::isEditing() && canModify());
}

void FieldDataLink::focusControl(Field **field)
{
    // Clearing *field tells the caller that the focus was taken. This happens only when the field
    // is this link's and the control accepted.
    if (field && *field && *field == m_field && onFocusRequest && onFocusRequest())
        *field = nullptr;
}

void FieldDataLink::layoutChanged()
{
    updateField();
}

void FieldDataLink::recordChanged(Field *field)
{
    // A null field means the whole row changed. Changes to other fields are ignored.
    if (field && field != m_field)
        return;
    notify(onDataChange);
    m_modified = false;
}

void FieldDataLink::updateData()
{
    if (!m_modified)
        return;
    // Without a field the pending modification is dropped and nothing is written.
    if (m_field)
        notify(onUpdateData);
    m_modified = false;
}

void FieldDataLink::updateField()
{
    if (!isActive() || m_fieldName.isEmpty()) {
        setField(nullptr);
        return;
    }
    Field *field = dataSet()->findField(m_fieldName);
    if (!field) {
        const QString message =
            QStringLiteral("Das Feld '%1' wurde nicht gefunden").arg(m_fieldName);
        // The control's object name, when set, prefixes the message. Because m_control is a
        // QPointer, a destroyed control gives the plain message.
        throw DatabaseError(m_control && !m_control->objectName().isEmpty()
                                ? m_control->objectName() + QStringLiteral(": ") + message
                                : message);
    }
    setField(field);
}

void FieldDataLink::setField(Field *field)
{
    if (field == m_field)
        return;
    m_field = field;
    // While the dataset's controls are disabled, the field is stored but the control is not told,
    // unless a subclass opts in.
    if (dataSet() && dataSet()->controlsDisabled() && !tellsFieldChangeWhileDisabled())
        return;
    editingChanged();
    recordChanged(nullptr);
}

void FieldDataLink::setEditing(bool editing)
{
    if (editing == m_editing)
        return;
    m_editing = editing;
    // Any edit state change discards unwritten control changes.
    m_modified = false;
    notify(onEditingChange);
}

} // namespace db
