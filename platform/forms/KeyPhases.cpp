/*
 * Turns a Qt key event into the two values text controls use: a key code with keypad Enter folded
 * into Return, and the typed characters, with Control combinations mapped to control characters.
 */
#include "platform/forms/KeyPhases.h"

#include <QKeyEvent>

namespace forms {

int KeyCode(const QKeyEvent &event)
{
    return event.key() == Qt::Key_Enter ? int(Qt::Key_Return) : event.key();
}

QString TypedText(const QKeyEvent &event)
{
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    const bool control =
        modifiers.testFlag(Qt::ControlModifier) && !modifiers.testFlag(Qt::AltModifier);
    const int key = KeyCode(event);
    // Letters map to 1 through 26; for example Ctrl+C gives 'C' - 'A' + 1 = 3.
    if (control && key >= Qt::Key_A && key <= Qt::Key_Z)
        return QString(QChar(key - Qt::Key_A + 1));
    if (control && key == Qt::Key_Return)
        return QStringLiteral("\n");
    if (control && key == Qt::Key_Backspace)
        return QString(QChar(127));
    if (key == Qt::Key_Delete)
        return QString();
    return event.text();
}

} // namespace forms
