#pragma once

#include "platform/forms/ModalResult.h"

#include <QPushButton>

namespace forms {

// The push button of the program's forms. Its click, whether from the mouse, the space key or
// code, goes through Click(): the owning form first takes the button's ModalResult, then
// OnClick runs and may change the form's modal result again. Connect to OnClick, not to
// QAbstractButton::clicked, so that handlers see that order.
class Button : public QPushButton
{
    Q_OBJECT
public:
    explicit Button(QWidget *parent = nullptr);

    int ModalResult() const { return m_modalResult; }
    void setModalResult(int result) { m_modalResult = result; }

    // Whether Tab reaches the button; a click gives it the focus unless it gives the edit up.
    bool TabStop() const { return m_tabStop; }
    void setTabStop(bool tabStop);
    // A button whose click gives up what is being edited ("Änderungen verwerfen"): a press
    // leaves the focus where it is, so the control holding it is never asked to let go of a
    // value it would refuse, and the click runs at once. Tab still reaches it with TabStop.
    bool GivesEditUp() const { return m_givesEditUp; }
    void setGivesEditUp(bool givesEditUp);

    virtual void Click();

signals:
    void OnClick();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

    // A left press gives the button the focus, unless it gives the edit up. When the control
    // that holds it keeps it (it refused to be left, for instance with a value it cannot write
    // back and has just reported), the press and its release are no click: false, and the event
    // is taken.
    bool takeFocusForPress(QMouseEvent &event);
    // True, taking the event, for any release while a refused press lasts.
    bool endsRefusedPress(QMouseEvent &event);

private:
    void applyFocusPolicy();

    int m_modalResult = mrNone;
    bool m_tabStop = true;
    bool m_givesEditUp = false;
    bool m_pressRefused = false;
};

} // namespace forms
