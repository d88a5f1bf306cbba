#pragma once

#include "controls/KolmButton.h"

#include <QPointer>

class QKeyEvent;

// The button an edit clicks on Ctrl+Enter without moving the focus. It is held weakly: a button
// destroyed before the edit leaves the edit without one.
class TKolmButtonLink
{
public:
    TKolmButton *Button() const { return m_button; }
    void setButton(TKolmButton *button) { m_button = button; }

    // Ctrl+Enter and nothing else (Shift and Alt up).
    static bool IsCtrlEnter(int Key, Qt::KeyboardModifiers Shift);
    // Whether the window's shortcuts must leave the key to the edit: Ctrl+Enter with a button.
    bool ClaimsShortcut(const QKeyEvent &event) const;
    // Ctrl+Enter clicks the button, when there is one, and the key becomes 0. True for
    // Ctrl+Enter, which the edit keeps from the platform's key handling either way.
    bool KeyDown(int &Key, Qt::KeyboardModifiers Shift);
    // Drops the line feed that Ctrl+Enter types.
    static void KeyPress(QChar &Key);

private:
    QPointer<TKolmButton> m_button;
};
