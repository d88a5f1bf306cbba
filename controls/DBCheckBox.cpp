/*
 * Binds a check box to a field through m_link: the link's data-change callback ticks the box from
 * the field's text, and its update callback writes ValueChecked or ValueUnchecked back. A user
 * toggle first puts the dataset into edit state, then marks the link modified and emits OnClick.
 */
#include "controls/DBCheckBox.h"

#include "controls/KolmDBCtrls.h"
#include "platform/db/Field.h"
#include "platform/forms/ExceptionRouting.h"
#include "platform/forms/Focus.h"

DBCheckBox::DBCheckBox(QWidget *parent) : QCheckBox(parent), DataFieldControl(this)
{
    FocusControlOnRequest(m_link, *this);
    m_link.onDataChange = [this] { dataChange(); };
    m_link.onUpdateData = [this] { updateData(); };
    forms::trackActiveControls();
}

void DBCheckBox::setValueChecked(const QString &value)
{
    m_valueChecked = value;
    // Rereads the field so the tick matches the new value at once.
    forms::guarded(this, [this] { dataChange(); });
}

void DBCheckBox::nextCheckState()
{
    forms::guarded(this, [this] {
        // The dataset refused edit state, so the box stays as it was.
        if (!m_link.edit())
            return;
        QCheckBox::nextCheckState();
        m_link.modified();
        emit OnClick();
    });
}

// Leaving the control within its window writes the value back, as the other data-aware controls
// do; a failure keeps the focus here when it can.
bool DBCheckBox::event(QEvent *event)
{
    if (event->type() != forms::ActiveControlEvent::exitType())
        return QCheckBox::event(event);
    forms::guarded(this, [this] {
        const std::exception_ptr failure = WriteBackOnExit(m_link, *this);
        // Rethrown so the guard routes the failure.
        if (failure)
            std::rethrow_exception(failure);
    });
    return true;
}

void DBCheckBox::dataChange()
{
    const db::Field *field = m_link.field();
    // No field unticks; "true" matches "True".
    setChecked(field && field->text().compare(m_valueChecked, Qt::CaseInsensitive) == 0);
}

void DBCheckBox::updateData()
{
    m_link.field()->setText(isChecked() ? m_valueChecked : m_valueUnchecked);
}
