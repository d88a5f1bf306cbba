/*
 * Routes Ctrl+Enter from an edit to a linked button. ClaimsShortcut keeps the key from the
 * window's shortcuts, KeyDown clicks the button without moving the focus and sets the key to 0,
 * and KeyPress drops the line feed the key types.
 */
#include "controls/KolmButtonLink.h"

#include "platform/forms/KeyPhases.h"

#include <QKeyEvent>

bool TKolmButtonLink::IsCtrlEnter(int Key, Qt::KeyboardModifiers Shift)
{
    // The keypad's Enter carries the keypad flag, which is no modifier key.
    return Key == Qt::Key_Return && (Shift & ~Qt::KeypadModifier) == Qt::ControlModifier;
}

bool TKolmButtonLink::ClaimsShortcut(const QKeyEvent &event) const
{
    return m_button && IsCtrlEnter(forms::KeyCode(event), event.modifiers());
}

bool TKolmButtonLink::KeyDown(int &Key, Qt::KeyboardModifiers Shift)
{
    if (!IsCtrlEnter(Key, Shift))
        return false;
    if (m_button) {
        m_button->KlickenNoFocusMove();
        Key = 0;
    }
    return true;
}

void TKolmButtonLink::KeyPress(QChar &Key)
{
    if (Key == QChar('\n'))
        Key = QChar();
}
