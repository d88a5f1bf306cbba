#include "platform/forms/SpinEdit.h"

namespace forms {

SpinEdit::SpinEdit(QWidget *parent) : WinControl<SpinEdit, QSpinBox>(parent)
{
    setRange(0, 100);
    connect(this, &QSpinBox::valueChanged, this, [this] { runChange(); });
}

} // namespace forms
