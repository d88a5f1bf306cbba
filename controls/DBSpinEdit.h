#pragma once

#include "platform/forms/DataFieldControl.h"
#include "platform/forms/SpinEdit.h"

// The spin edit bound to a whole-number field: it shows the field's value (within its range,
// 0 for null) and follows the row. A change of the user first puts the dataset into edit state
// and is taken back when that fails; it reaches the field when the focus leaves or the row is
// posted.
class DBSpinEdit : public forms::SpinEdit, public forms::DataFieldControl<>
{
    Q_OBJECT
public:
    explicit DBSpinEdit(QWidget *parent = nullptr);

protected:
    void Change() override;
    void CMExit() override;

private:
    void dataChange();
    void updateData();
    void showValue(int value);

    bool m_showingField = false;
};
