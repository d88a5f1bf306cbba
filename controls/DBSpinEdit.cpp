/*
 * Binds a spin edit to a whole-number field through m_link. The link's data-change callback loads
 * the field into the control, and its update callback writes Value() back. A user change asks the
 * link to edit before it counts. showValue raises m_showingField around setValue, so the Change
 * that this causes is not taken for a user edit.
 */
#include "controls/DBSpinEdit.h"

#include "controls/KolmDBCtrls.h"
#include "platform/db/Field.h"

#include <utility>

DBSpinEdit::DBSpinEdit(QWidget *parent) : forms::SpinEdit(parent), DataFieldControl(this)
{
    FocusControlOnRequest(m_link, *this);
    m_link.onDataChange = [this] { dataChange(); };
    m_link.onUpdateData = [this] { updateData(); };
}

void DBSpinEdit::Change()
{
    if (m_showingField)
        return;
    // Starting to edit reloads the row into the controls: the user's value comes back after it.
    const int chosen = Value();
    bool editing = false;
    try {
        editing = m_link.edit();
    } catch (...) {
        // If edit() throws, the field's value is shown again before the exception goes on. Without
        // this, the refused value would stay on screen.
        dataChange();
        throw;
    }
    if (!editing) {
        dataChange();
        return;
    }
    showValue(chosen);
    m_link.modified();
    forms::SpinEdit::Change();
}

void DBSpinEdit::CMExit()
{
    const std::exception_ptr failure = WriteBackOnExit(m_link, *this);
    forms::SpinEdit::CMExit();
    if (failure)
        std::rethrow_exception(failure);
}

void DBSpinEdit::dataChange()
{
    const db::Field *field = m_link.field();
    // With no field, the control shows 0.
    showValue(field ? int(field->toInteger()) : 0);
}

void DBSpinEdit::updateData()
{
    m_link.field()->setInteger(Value());
}

void DBSpinEdit::showValue(int value)
{
    // std::exchange keeps the earlier flag and restores it afterwards. A nested call therefore
    // leaves the flag set.
    const bool wasShowing = std::exchange(m_showingField, true);
    setValue(value);
    m_showingField = wasShowing;
}
