#include "platform/forms/Edit.h"

namespace forms {

Edit::Edit(QWidget *parent) : WinControl<Edit, QLineEdit>(parent)
{
    resize(121, 21);
    connect(this, &QLineEdit::textChanged, this, &Edit::runChange);
}

} // namespace forms
