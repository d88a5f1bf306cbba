#pragma once

#include "platform/forms/ModalResult.h"

#include <QString>

#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

class QWidget;

namespace forms {

// The kind of a message box: it decides the icon and the caption shown when none is given.
enum TMsgDlgType
{
    mtWarning,
    mtError,
    mtInformation,
    mtConfirmation,
    mtCustom,
};

// One button of a message box; each answers with the modal result of the same name.
enum TMsgDlgBtn
{
    mbYes,
    mbNo,
    mbOK,
    mbCancel,
    mbAbort,
    mbRetry,
    mbIgnore,
    mbAll,
    mbNoToAll,
    mbYesToAll,
};

// The buttons of a message box, written like a set: TMsgDlgButtons{mbYes, mbNo}.
class TMsgDlgButtons
{
public:
    constexpr TMsgDlgButtons() = default;
    constexpr TMsgDlgButtons(std::initializer_list<TMsgDlgBtn> buttons)
    {
        for (TMsgDlgBtn button : buttons)
            m_bits |= bit(button);
    }

    constexpr bool contains(TMsgDlgBtn button) const { return (m_bits & bit(button)) != 0; }
    constexpr bool operator==(const TMsgDlgButtons &) const = default;

    // The buttons in the order the dialog shows them.
    std::vector<TMsgDlgBtn> inOrder() const;

private:
    static constexpr unsigned bit(TMsgDlgBtn button) { return 1u << static_cast<unsigned>(button); }

    unsigned m_bits = 0;
};

// The platform's German texts.
QString captionOf(TMsgDlgType type);
QString buttonText(TMsgDlgBtn button);
ModalResult modalResultOf(TMsgDlgBtn button);

// Everything a message box shows, as it shows it: the caption is the type's caption when none
// was given, the default button is set only when the box has that button, and Escape answers
// with Cancel, else No, else OK, whichever the box has first.
struct MessageRequest
{
    QString text;
    TMsgDlgType type = mtInformation;
    TMsgDlgButtons buttons;
    std::optional<TMsgDlgBtn> defaultButton;
    std::optional<TMsgDlgBtn> escapeButton;
    QString caption;
    int helpContext = 0;
    QString helpFileName;
    // Left and top edge; a negative value keeps the default placement, which centres the box on
    // the main window (on the screen while there is none).
    int x = -1;
    int y = -1;
};

// A request with the platform's caption, default and Escape buttons resolved; help context and
// position stay at their defaults for the caller to set.
MessageRequest makeMessageRequest(const QString &text, TMsgDlgType type, TMsgDlgButtons buttons,
                                  TMsgDlgBtn defaultButton, const QString &caption);

// Every message box of the program goes through here. Without a responder it shows a real modal
// QMessageBox; a responder installed instead answers in its place (tests use one to answer and
// record boxes without a window manager).
using MessageResponder = std::function<ModalResult(const MessageRequest &)>;

// Installs the responder and returns the one it replaces; an empty one restores the real box.
MessageResponder setMessageResponder(MessageResponder responder);

ModalResult showMessageDialog(const MessageRequest &request);

// The window the program's message and input boxes are centred on: the visible main window,
// none during start.
QWidget *dialogOwner();

} // namespace forms
