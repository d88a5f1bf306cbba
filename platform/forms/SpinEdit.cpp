#include "platform/forms/SpinEdit.h"

namespace forms {

SpinEdit::SpinEdit(QWidget *parent) : WinControl<SpinEdit, QSpinBox>(parent)
{
    setRange(0, 100);
    connect(this, &QSpinBox::valueChanged, this, [this] { runChange(); });
}

QValidator::State SpinEdit::validate(QString &input, int &pos) const
{
    // Refusing the digit that goes beyond would leave the number typed so far: "150" as 15.
    bool isNumber = false;
    const qlonglong typed = locale().toLongLong(input.trimmed(), &isNumber);
    if (isNumber && typed > maximum()) {
        input = textFromValue(maximum());
        pos = int(input.size());
        return QValidator::Acceptable;
    }
    return QSpinBox::validate(input, pos);
}

} // namespace forms
