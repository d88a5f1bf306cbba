#include "platform/forms/Button.h"

#include "platform/forms/ExceptionRouting.h"
#include "platform/forms/Form.h"

namespace forms {

Button::Button(QWidget *parent) : QPushButton(parent)
{
    setTabStop(true);
    connect(this, &QAbstractButton::clicked, this, [this] { guarded(this, [this] { Click(); }); });
}

void Button::setTabStop(bool tabStop)
{
    setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus);
}

void Button::Click()
{
    if (auto *form = qobject_cast<Form *>(window()))
        form->setModalResult(m_modalResult);
    emit OnClick();
}

} // namespace forms
