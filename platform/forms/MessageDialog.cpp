/*
 * Implements the message-box entry point and its German texts. makeMessageRequest works out the
 * caption and the default and Escape buttons from the type and the button set. showMessageDialog
 * then hands the request to the installed responder, held in one function-local static that
 * setMessageResponder swaps. Without a responder it goes to a real MessageBox parented to
 * dialogOwner. The fixed allButtons sequence turns a button set into display order.
 */
#include "platform/forms/MessageDialog.h"

#include "platform/forms/MessageBox.h"

#include <QApplication>
#include <QMainWindow>

#include <array>
#include <utility>

namespace forms {

namespace {

// The display order for inOrder; it lists every TMsgDlgBtn value, so a set holding all of them
// gives all ten buttons.
constexpr std::array allButtons = {mbYes,   mbNo,     mbOK,  mbCancel,  mbAbort,
                                   mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll};

MessageResponder &currentResponder()
{
    static MessageResponder responder;
    return responder;
}

std::optional<TMsgDlgBtn> escapeButtonOf(TMsgDlgButtons buttons)
{
    // Checked in priority order: with {mbYes, mbNo, mbCancel} Escape answers Cancel, and with
    // {mbYes, mbNo} it answers No. With none of the three, the box has no Escape button.
    for (TMsgDlgBtn candidate : {mbCancel, mbNo, mbOK}) {
        if (buttons.contains(candidate))
            return candidate;
    }
    return std::nullopt;
}

} // namespace

std::vector<TMsgDlgBtn> TMsgDlgButtons::inOrder() const
{
    std::vector<TMsgDlgBtn> buttons;
    for (TMsgDlgBtn button : allButtons) {
        if (contains(button))
            buttons.push_back(button);
    }
    return buttons;
}

QString captionOf(TMsgDlgType type)
{
    switch (type) {
    case mtWarning:
        return QStringLiteral("Warnung");
    case mtError:
        return QStringLiteral("Fehler");
    case mtInformation:
        return QStringLiteral("Informationen");
    case mtConfirmation:
        return QStringLiteral("Bestätigen");
    case mtCustom:
        break;
    }
    // A custom box, or a value outside the enum, takes the application's name as its caption.
    return QApplication::applicationName();
}

QString buttonText(TMsgDlgBtn button)
{
    switch (button) {
    case mbYes:
        return QStringLiteral("&Ja");
    case mbNo:
        return QStringLiteral("&Nein");
    case mbOK:
        return QStringLiteral("OK");
    case mbCancel:
        return QStringLiteral("Abbrechen");
    case mbAbort:
        return QStringLiteral("&Abbrechen");
    case mbRetry:
        return QStringLiteral("&Wiederholen");
    case mbIgnore:
        return QStringLiteral("&Ignorieren");
    case mbAll:
        return QStringLiteral("&Alle");
    case mbNoToAll:
        return QStringLiteral("N&ein für alle");
    case mbYesToAll:
        return QStringLiteral("Ja für &alle");
    }
    return {};
}

ModalResult modalResultOf(TMsgDlgBtn button)
{
    switch (button) {
    case mbYes:
        return mrYes;
    case mbNo:
        return mrNo;
    case mbOK:
        return mrOk;
    case mbCancel:
        return mrCancel;
    case mbAbort:
        return mrAbort;
    case mbRetry:
        return mrRetry;
    case mbIgnore:
        return mrIgnore;
    case mbAll:
        return mrAll;
    case mbNoToAll:
        return mrNoToAll;
    case mbYesToAll:
        return mrYesToAll;
    }
    return mrNone;
}

MessageRequest makeMessageRequest(const QString &text, TMsgDlgType type, TMsgDlgButtons buttons,
                                  TMsgDlgBtn defaultButton, const QString &caption)
{
    MessageRequest request;
    request.text = text;
    request.type = type;
    request.buttons = buttons;
    // A default button that the set lacks is dropped, so defaultButton stays empty.
    if (buttons.contains(defaultButton))
        request.defaultButton = defaultButton;
    request.escapeButton = escapeButtonOf(buttons);
    request.caption = caption.isEmpty() ? captionOf(type) : caption;
    return request;
}

MessageResponder setMessageResponder(MessageResponder responder)
{
    return std::exchange(currentResponder(), std::move(responder));
}

ModalResult showMessageDialog(const MessageRequest &request)
{
    // Once a responder is installed it answers every request, and no window opens.
    if (currentResponder())
        return currentResponder()(request);
    MessageBox box(request, dialogOwner());
    return box.run();
}

QWidget *dialogOwner()
{
    // The first visible main window in the top-level list wins; with none, the box has no parent.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMainWindow *>(widget) && widget->isVisible())
            return widget;
    }
    return nullptr;
}

} // namespace forms
