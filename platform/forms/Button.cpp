/*
 * Sends every click, whether from the mouse, the keyboard or code, through Click() inside guarded.
 * Mouse presses are also reshaped: when the window's focused control keeps the focus after a left
 * press, that press and its release are both swallowed. The focus policy is worked out again from
 * TabStop and GivesEditUp whenever either one changes. takeFocusForPress sets m_pressRefused, and
 * endsRefusedPress clears it on the next left release.
 */
#include "platform/forms/Button.h"

#include "platform/forms/ExceptionRouting.h"
#include "platform/forms/Form.h"

#include <QMouseEvent>

namespace forms {

Button::Button(QWidget *parent) : QPushButton(parent)
{
    setTabStop(true);
    connect(this, &QAbstractButton::clicked, this, [this] { guarded(this, [this] { Click(); }); });
}

void Button::setTabStop(bool tabStop)
{
    m_tabStop = tabStop;
    applyFocusPolicy();
}

void Button::setGivesEditUp(bool givesEditUp)
{
    m_givesEditUp = givesEditUp;
    applyFocusPolicy();
}

void Button::applyFocusPolicy()
{
    // A button that gives the edit up never takes the focus by a click, so it gets Tab focus or no
    // focus. Any other button always takes click focus, and also Tab focus when TabStop is set.
    if (m_givesEditUp)
        setFocusPolicy(m_tabStop ? Qt::TabFocus : Qt::NoFocus);
    else
        setFocusPolicy(m_tabStop ? Qt::StrongFocus : Qt::ClickFocus);
}

void Button::mousePressEvent(QMouseEvent *event)
{
    if (takeFocusForPress(*event))
        QPushButton::mousePressEvent(event);
}

void Button::mouseReleaseEvent(QMouseEvent *event)
{
    if (!endsRefusedPress(*event))
        QPushButton::mouseReleaseEvent(event);
}

bool Button::takeFocusForPress(QMouseEvent &event)
{
    if (event.button() == Qt::LeftButton && !m_givesEditUp) {
        // The person's press asked for the focus already by the click policy; asking again
        // would make the control that refused report a second time.
        const bool focusAsked = event.spontaneous() && (focusPolicy() & Qt::ClickFocus);
        if (!focusAsked)
            setFocus(Qt::MouseFocusReason);
        // The press counts as refused when the focus stayed on another widget. That flag then
        // swallows this press and every release until a left release ends it.
        m_pressRefused = window()->focusWidget() != this;
    }
    if (m_pressRefused)
        event.accept();
    return !m_pressRefused;
}

bool Button::endsRefusedPress(QMouseEvent &event)
{
    if (!m_pressRefused)
        return false;
    if (event.button() == Qt::LeftButton)
        m_pressRefused = false;
    event.accept();
    return true;
}

void Button::Click()
{
    if (auto *form = qobject_cast<Form *>(window()))
        form->setModalResult(m_modalResult);
    emit OnClick();
}

} // namespace forms
