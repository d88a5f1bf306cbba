#pragma once

#include "platform/forms/ModalResult.h"

#include <QDialog>

class QKeyEvent;

namespace forms {

// The base of the program's dialogs.
//
// ShowModal() returns the form's ModalResult. Setting a ModalResult other than mrNone while
// the form is shown modally ends the modal loop once control returns to it, so a handler that
// sets it may still change it back, and a message box the handler opens meanwhile is answered
// with the form still on screen. Closing the form by its frame answers mrCancel. While it waits
// for the person, the pointer is the normal one, also when it opens while the hourglass shows.
//
// Escape and Enter do nothing by themselves: each form decides in its key handlers. With
// KeyPreview the handlers see every key pressed in the form's controls before the control does;
// without it only the keys that reach the form itself.
class Form : public QDialog
{
    Q_OBJECT
public:
    explicit Form(QWidget *parent = nullptr);

    int ShowModal();

    int ModalResult() const { return m_modalResult; }
    void setModalResult(int result);

    bool KeyPreview() const { return m_keyPreview; }
    void setKeyPreview(bool keyPreview) { m_keyPreview = keyPreview; }

    void done(int result) override;
    void reject() override;

protected:
    // Key handlers. The keypad's Enter arrives as Qt::Key_Return. Setting the key to 0, or the
    // character to a null character, keeps it from the control.
    virtual void KeyDown(int &key, Qt::KeyboardModifiers shift);
    virtual void KeyPress(QChar &key);

    void keyPressEvent(QKeyEvent *event) override;

private:
    friend class KeyPreviewFilter;
    bool isFirstReceiver(const QWidget *receiver) const;
    bool handleKey(QKeyEvent *event);
    void endModalLoopIfResultSet();

    int m_modalResult = mrNone;
    bool m_keyPreview = false;
    // The event loop level of the form's modal loop; 0 while it is not shown modally.
    int m_modalLoopLevel = 0;
    bool m_endPending = false;
};

} // namespace forms
