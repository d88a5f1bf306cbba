#include "controls/DBCheckBox.h"

#include "controls/KolmDBCtrls.h"
#include "platform/db/Field.h"
#include "platform/forms/ExceptionRouting.h"
#include "platform/forms/Focus.h"

DBCheckBox::DBCheckBox(QWidget *parent) : QCheckBox(parent)
{
    m_dataLink.setControl(this);
    FocusControlOnRequest(m_dataLink, *this);
    m_dataLink.onDataChange = [this] { dataChange(); };
    m_dataLink.onUpdateData = [this] { updateData(); };
    forms::trackActiveControls();
}

void DBCheckBox::setValueChecked(const QString &value)
{
    m_valueChecked = value;
    forms::guarded(this, [this] { dataChange(); });
}

void DBCheckBox::nextCheckState()
{
    forms::guarded(this, [this] {
        if (!m_dataLink.edit())
            return;
        QCheckBox::nextCheckState();
        m_dataLink.modified();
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
        const std::exception_ptr failure = WriteBackOnExit(m_dataLink, *this);
        if (failure)
            std::rethrow_exception(failure);
    });
    return true;
}

void DBCheckBox::dataChange()
{
    const db::Field *field = m_dataLink.field();
    setChecked(field && field->text().compare(m_valueChecked, Qt::CaseInsensitive) == 0);
}

void DBCheckBox::updateData()
{
    m_dataLink.field()->setText(isChecked() ? m_valueChecked : m_valueUnchecked);
}
