#pragma once

#include <QString>

class QKeyEvent;

// A key reaches a text control in two phases: first its key code with the modifiers, then the
// characters it types. A key dropped in the first phase never reaches the second.
namespace forms {

// The key code of the first phase; the keypad's Enter is the same key as Return.
int KeyCode(const QKeyEvent &event);

// The characters of the second phase. Ctrl (without Alt, which with Ctrl types the keyboard's
// third level) turns a letter into its control character, so paste (Ctrl+V) arrives as 22 and cut
// (Ctrl+X) as 24; Ctrl+Enter types a line feed (10) and Ctrl+Backspace 127. Delete types nothing.
// Otherwise the key's own text.
QString TypedText(const QKeyEvent &event);

// The text that is left when each character goes through the check, which sets it to a null
// character to drop it. The two halves of a surrogate pair stay or go together.
template <typename Check> QString CheckedText(const QString &typed, Check &&check)
{
    QString passed;
    for (qsizetype i = 0; i < typed.size(); ++i) {
        const qsizetype length = typed.at(i).isHighSurrogate() && i + 1 < typed.size() ? 2 : 1;
        QString unit = typed.mid(i, length);
        bool kept = true;
        for (QChar &character : unit) {
            check(character);
            kept = kept && !character.isNull();
        }
        if (kept)
            passed += unit;
        i += length - 1;
    }
    return passed;
}

} // namespace forms
