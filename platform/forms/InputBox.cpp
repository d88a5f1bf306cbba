#include "platform/forms/InputBox.h"

#include "platform/forms/MessageDialog.h"
#include "platform/forms/NormalCursor.h"

#include <QInputDialog>

#include <utility>

namespace forms {

namespace {

InputResponder &currentResponder()
{
    static InputResponder responder;
    return responder;
}

InputAnswer askUser(const InputRequest &request)
{
    QInputDialog box(dialogOwner());
    box.setWindowTitle(request.caption);
    box.setLabelText(request.prompt);
    box.setTextValue(request.value);
    box.setOkButtonText(QStringLiteral("OK"));
    box.setCancelButtonText(QStringLiteral("Abbrechen"));
    const NormalCursor waitingForThePerson;
    const bool accepted = box.exec() == QDialog::Accepted;
    return {accepted, box.textValue()};
}

} // namespace

InputResponder setInputResponder(InputResponder responder)
{
    return std::exchange(currentResponder(), std::move(responder));
}

bool InputQuery(const QString &caption, const QString &prompt, QString &value)
{
    const InputRequest request{caption, prompt, value};
    const InputAnswer answer = currentResponder() ? currentResponder()(request) : askUser(request);
    if (answer.accepted)
        value = answer.text;
    return answer.accepted;
}

} // namespace forms
