/*
 * Adds input-mask checks to the edit: ValidateEdit rejects a masked text the user changed but did
 * not finish, and both key phases drop editing keys when EditCanModify refuses.
 */
#include "platform/forms/MaskEdit.h"

#include "platform/forms/Focus.h"

namespace forms {

namespace {

// TypedText gives Ctrl+C as 3, so copying still works in a text that may not change.
constexpr QChar CopyCharacter(3);

} // namespace

MaskEdit::MaskEdit(QWidget *parent) : Edit(parent) {}

void MaskEdit::ValidateEdit()
{
    if (!IsMasked() || !Modified() || hasAcceptableInput())
        return;
    if (CanFocus(*this))
        setFocus(Qt::OtherFocusReason);
    throw EDBEditError(QStringLiteral("Ungültiger Eingabewert. Mit der Esc-Taste werden die "
                                      "Änderungen verworfen."));
}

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
