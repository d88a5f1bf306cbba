#include "platform/forms/MaskEdit.h"

namespace forms {

namespace {

constexpr QChar CopyCharacter(3);

} // namespace

MaskEdit::MaskEdit(QWidget *parent) : Edit(parent) {}

void MaskEdit::KeyDown(int &Key, Qt::KeyboardModifiers Shift)
{
    Edit::KeyDown(Key, Shift);
    const bool removes = Key == Qt::Key_Delete || Key == Qt::Key_Backspace;
    if (removes && IsMasked() && !EditCanModify())
        Key = 0;
}

void MaskEdit::KeyPress(QChar &Key)
{
    Edit::KeyPress(Key);
    if (!Key.isNull() && Key != CopyCharacter && IsMasked() && !EditCanModify())
        Key = QChar();
}

} // namespace forms
