#include "controls/DBSpinEdit.h"

#include "controls/KolmDBCtrls.h"
#include "platform/db/Field.h"

#include <utility>

DBSpinEdit::DBSpinEdit(QWidget *parent) : forms::SpinEdit(parent)
{
    m_dataLink.setControl(this);
    FocusControlOnRequest(m_dataLink, *this);
    m_dataLink.onDataChange = [this] { dataChange(); };
    m_dataLink.onUpdateData = [this] { updateData(); };
}

void DBSpinEdit::Change()
{
    if (m_showingField)
        return;
    // Starting to edit reloads the row into the controls: the user's value comes back after it.
    const int chosen = Value();
    bool editing = false;
    try {
        editing = m_dataLink.edit();
    } catch (...) {
        dataChange();
        throw;
    }
    if (!editing) {
        dataChange();
        return;
    }
    showValue(chosen);
    m_dataLink.modified();
    forms::SpinEdit::Change();
}

void DBSpinEdit::CMExit()
{
    const std::exception_ptr failure = WriteBackOnExit(m_dataLink, *this);
    forms::SpinEdit::CMExit();
    if (failure)
        std::rethrow_exception(failure);
}

void DBSpinEdit::dataChange()
{
    const db::Field *field = m_dataLink.field();
    showValue(field ? int(field->toInteger()) : 0);
}

void DBSpinEdit::updateData()
{
    m_dataLink.field()->setInteger(Value());
}

void DBSpinEdit::showValue(int value)
{
    const bool wasShowing = std::exchange(m_showingField, true);
    setValue(value);
    m_showingField = wasShowing;
}
