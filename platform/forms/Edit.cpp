/*
 * Maps the line edit's length limit so that 0 means none.
 */
#include "platform/forms/Edit.h"

#include <algorithm>

namespace forms {

namespace {

// QLineEdit's own limit, which stands for none.
constexpr int NoLimit = 32767;

} // namespace

Edit::Edit(QWidget *parent) : WinControl<Edit, QLineEdit>(parent)
{
    resize(121, 21);
    connect(this, &QLineEdit::textChanged, this, &Edit::runChange);
}

int Edit::MaxLength() const
{
    // Example: setMaxLength(0) or setMaxLength(40000) both store 32767, which reads back as 0.
    return maxLength() >= NoLimit ? 0 : maxLength();
}

void Edit::setMaxLength(int length)
{
    QLineEdit::setMaxLength(length > 0 ? std::min(length, NoLimit) : NoLimit);
}

} // namespace forms
