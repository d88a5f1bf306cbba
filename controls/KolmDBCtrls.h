#pragma once

#include "platform/db/FieldDataLink.h"

#include <QChar>
#include <QString>

#include <exception>
#include <functional>
#include <optional>

class QWidget;

// The field data link of the data-aware edit: the platform's, except that the control hears of
// another field at once, also while the dataset's controls are disabled.
class TKolmFieldDataLink : public db::FieldDataLink
{
protected:
    bool tellsFieldChangeWhileDisabled() const override { return true; }
};

// ---- the rules the data-aware controls share ----

// The modified flag as the dataset's state gives it: set while a row is inserted, cleared
// outside the edit and insert states; none (unchanged) while a row is edited or without a
// dataset.
std::optional<bool> ModifiedByDataSetState(const db::DataLink &link);

// The text a field that is no blob is shown with: its edit text while the control holds the
// focus and can change the field, else its display text.
QString FieldShownText(const db::FieldDataLink &link, bool focused);

// Which typed characters start editing: Backspace, paste (22), cut (24) and the characters from
// 32 to 255; in a memo also line feed, Enter and Tab (which reaches only a memo that wants tabs).
enum class TEditingKeys
{
    Line,
    Memo,
};

// After the control's inherited key handling: a character from 32 to 255 that the field does not
// take beeps and is dropped; a character that changes the text starts editing (when that fails,
// the control's read-only window refuses it). Returns whether the key is Escape, on which the
// control reloads the value from the field.
bool DataKeyPress(db::FieldDataLink &link, QChar &Key, TEditingKeys keys);

// Lets the dataset focus the control that shows the link's field, when it can take the focus.
void FocusControlOnRequest(db::FieldDataLink &link, QWidget &control);

// The write-back when the focus leaves a control. When it fails, the control takes the focus back
// (takeFocusBack tells whether it holds it now) and the failure goes on at once. When the focus
// cannot come back, the failure is returned instead: the control finishes its exit keeping what
// the user typed and raises it last, so the value is neither lost nor dropped unseen.
std::exception_ptr WriteBackOnExit(db::DataLink &link, const std::function<bool()> &takeFocusBack);
// The same for a control that takes the focus back simply: when it can be focused.
std::exception_ptr WriteBackOnExit(db::DataLink &link, QWidget &control);
