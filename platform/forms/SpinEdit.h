#pragma once

#include "platform/forms/WinControl.h"

#include <QSpinBox>

namespace forms {

// The edit for whole numbers with up and down arrows: its value stays between MinValue and
// MaxValue, an arrow (or the Up and Down keys) changes it by Increment, and a number typed above
// MaxValue is held at MaxValue. OnChange comes with every change of the value, the program's own
// included.
class SpinEdit : public WinControl<SpinEdit, QSpinBox>
{
    Q_OBJECT
public:
    explicit SpinEdit(QWidget *parent = nullptr);

    int Value() const { return value(); }
    void setValue(int value) { QSpinBox::setValue(value); }
    int MinValue() const { return minimum(); }
    void setMinValue(int value) { setMinimum(value); }
    int MaxValue() const { return maximum(); }
    void setMaxValue(int value) { setMaximum(value); }
    int Increment() const { return singleStep(); }
    void setIncrement(int value) { setSingleStep(value); }

signals:
    void OnChange();
    void OnEnter();
    void OnExit();
    void OnKeyDown(int &Key, Qt::KeyboardModifiers Shift);
    void OnKeyPress(QChar &Key);
    void OnMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, QPoint At);
    void OnMouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, QPoint At);
    void OnResize();

protected:
    QValidator::State validate(QString &input, int &pos) const override;
};

} // namespace forms
