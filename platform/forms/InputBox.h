#pragma once

#include <QString>

#include <functional>

namespace forms {

// What an input box shows: its caption, the prompt above the edit and the edit's initial text.
struct InputRequest
{
    QString caption;
    QString prompt;
    QString value;
};

struct InputAnswer
{
    bool accepted = false;
    QString text;
};

// Every input box of the program goes through here. Without a responder it shows a real modal
// box with the buttons "OK" and "Abbrechen"; a responder installed instead answers in its place
// (tests answer and record boxes with one).
using InputResponder = std::function<InputAnswer(const InputRequest &)>;

// Installs the responder and returns the one it replaces; an empty one restores the real box.
InputResponder setInputResponder(InputResponder responder);

// Asks for a text. OK (or Enter) puts the typed text into value and returns true; Abbrechen,
// Escape and the frame's close box return false and leave value as it was.
bool InputQuery(const QString &caption, const QString &prompt, QString &value);

} // namespace forms
