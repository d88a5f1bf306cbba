/*
 * Builds a QMessageBox from a MessageRequest and runs it modally. The constructor adds one button
 * for each requested kind, in display order, and records each button's kind in a map; buttonFor
 * and run use that map to translate between button widgets and kinds. Escape and closing by the
 * frame are swallowed when the request has no Escape button. The requested position is applied
 * once the box is shown.
 */
#include "platform/forms/MessageBox.h"

#include "platform/forms/NormalCursor.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>

namespace forms {

namespace {

QMessageBox::Icon iconOf(TMsgDlgType type)
{
    switch (type) {
    case mtWarning:
        return QMessageBox::Warning;
    case mtError:
        return QMessageBox::Critical;
    case mtInformation:
        return QMessageBox::Information;
    case mtConfirmation:
        return QMessageBox::Question;
    case mtCustom:
        break;
    }
    return QMessageBox::NoIcon;
}

// Roles decide where QMessageBox places each button; the refusing buttons, Cancel and Abort, take
// the reject role.
QMessageBox::ButtonRole roleOf(TMsgDlgBtn button)
{
    switch (button) {
    case mbYes:
    case mbAll:
    case mbYesToAll:
        return QMessageBox::YesRole;
    case mbNo:
    case mbNoToAll:
        return QMessageBox::NoRole;
    case mbCancel:
    case mbAbort:
        return QMessageBox::RejectRole;
    case mbOK:
    case mbRetry:
    case mbIgnore:
        break;
    }
    return QMessageBox::AcceptRole;
}

} // namespace

MessageBox::MessageBox(const MessageRequest &request, QWidget *parent)
    : QMessageBox(parent), m_hasEscapeButton(request.escapeButton.has_value()), m_x(request.x),
      m_y(request.y)
{
    setIcon(iconOf(request.type));
    setWindowTitle(request.caption);
    setText(request.text);
    setTextFormat(Qt::PlainText);
    for (TMsgDlgBtn kind : request.buttons.inOrder())
        m_kinds.insert(addButton(forms::buttonText(kind), roleOf(kind)), kind);
    if (request.defaultButton)
        setDefaultButton(qobject_cast<QPushButton *>(buttonFor(*request.defaultButton)));
    if (request.escapeButton)
        setEscapeButton(buttonFor(*request.escapeButton));
}

QAbstractButton *MessageBox::buttonFor(TMsgDlgBtn button) const
{
    // A reverse lookup over the map; a kind the box lacks gives null.
    return m_kinds.key(button, nullptr);
}

ModalResult MessageBox::run()
{
    const NormalCursor waitingForThePerson;
    exec();
    const auto pressed = m_kinds.constFind(clickedButton());
    // Anything other than a click on a recorded button, including a null clickedButton, counts as
    // Cancel.
    return pressed == m_kinds.cend() ? mrCancel : modalResultOf(*pressed);
}

void MessageBox::showEvent(QShowEvent *event)
{
    QMessageBox::showEvent(event);
    // A given edge replaces the default placement; the other one keeps it.
    if (m_x >= 0 || m_y >= 0)
        move(m_x >= 0 ? m_x : x(), m_y >= 0 ? m_y : y());
}

// Without an Escape button neither Escape nor the frame closes the box: a button must answer.
void MessageBox::keyPressEvent(QKeyEvent *event)
{
    if (!m_hasEscapeButton && event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QMessageBox::keyPressEvent(event);
}

void MessageBox::closeEvent(QCloseEvent *event)
{
    // Ignoring the close event keeps the box open until one of its buttons answers.
    if (!m_hasEscapeButton) {
        event->ignore();
        return;
    }
    QMessageBox::closeEvent(event);
}

} // namespace forms
