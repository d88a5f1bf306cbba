#include "platform/forms/InputBox.h"

#include "platform/forms/MessageDialog.h"
#include "platform/forms/NormalCursor.h"

#include <QFontDatabase>
#include <QInputDialog>
#include <QLayout>
#include <QScreen>
#include <QStyle>

#include <algorithm>
#include <utility>

namespace forms {

namespace {

InputResponder &currentResponder()
{
    static InputResponder responder;
    return responder;
}

// Beside the caption, the frame's title bar holds the window icon and up to three buttons,
// each about as wide as the bar is high.
constexpr int titleBarSquares = 4;

// Wide enough that the window frame shows the whole caption and the prompt needs no break, but
// never wider than two thirds of the screen.
int widthForCaptionAndPrompt(const QInputDialog &box)
{
    const int natural = box.sizeHint().width(); // lays the box out first
    const QFontMetrics titleMetrics(QFontDatabase::systemFont(QFontDatabase::TitleFont));
    const int caption = titleMetrics.horizontalAdvance(box.windowTitle()) +
                        titleBarSquares * box.style()->pixelMetric(QStyle::PM_TitleBarHeight);
    const QMargins margins = box.layout()->contentsMargins();
    const int prompt = box.fontMetrics().boundingRect(QRect(), 0, box.labelText()).width() +
                       margins.left() + margins.right();
    const int widest = box.screen()->availableGeometry().width() * 2 / 3;
    return std::min(std::max({natural, caption, prompt}), widest);
}

InputAnswer askUser(const InputRequest &request)
{
    QInputDialog box(dialogOwner());
    box.setWindowTitle(request.caption);
    box.setLabelText(request.prompt);
    box.setTextValue(request.value);
    box.setOkButtonText(QStringLiteral("OK"));
    box.setCancelButtonText(QStringLiteral("Abbrechen"));
    // Not a minimum width: the box's layout sets its own minimum when it is shown.
    box.resize(widthForCaptionAndPrompt(box), box.sizeHint().height());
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
