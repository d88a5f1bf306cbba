/*
 * Shared helpers for the data-aware controls: they derive the modified flag from the dataset
 * state, choose edit or display text for a field, filter typed characters and start editing, write
 * the value back when the focus leaves, and install a focus-request handler on a field data link.
 * The controls call DataKeyPress after their own key handling and WriteBackOnExit from their exit
 * handler, whose returned exception_ptr lets the caller finish its exit before rethrowing.
 */
#include "controls/KolmDBCtrls.h"

#include "platform/db/ClientDataSet.h"
#include "platform/forms/Beep.h"
#include "platform/forms/Focus.h"

#include <QWidget>

namespace {

constexpr char16_t Backspace = 8;
constexpr char16_t Tab = 9;
constexpr char16_t LineFeed = 10;
constexpr char16_t Enter = 13;
constexpr char16_t Paste = 22;
constexpr char16_t Cut = 24;
constexpr char16_t Escape = 27;

bool IsEditingChar(QChar Key, TEditingKeys keys)
{
    const char16_t c = Key.unicode();
    // In any control, characters 32 to 255 plus Backspace, paste and cut change the text: 'a' (97)
    // counts, Escape (27) does not.
    if ((c >= 32 && c <= 255) || c == Backspace || c == Paste || c == Cut)
        return true;
    // Tab, line feed and Enter count only in a memo.
    return keys == TEditingKeys::Memo && (c == Tab || c == LineFeed || c == Enter);
}

} // namespace

std::optional<bool> ModifiedByDataSetState(const db::DataLink &link)
{
    const db::ClientDataSet *dataSet = link.dataSet();
    if (!dataSet)
        return std::nullopt;
    switch (dataSet->state()) {
    case db::DataSetState::Insert:
        return true;
    case db::DataSetState::Edit:
        // Edit gives no value, so the caller keeps its current flag.
        return std::nullopt;
    default:
        return false;
    }
}

QString FieldShownText(const db::FieldDataLink &link, bool focused)
{
    const db::Field &field = *link.field();
    // The field is dereferenced without a check, so a field must be bound.
    return focused && link.canModify() ? field.text() : field.displayText();
}

bool DataKeyPress(db::FieldDataLink &link, QChar &Key, TEditingKeys keys)
{
    const char16_t c = Key.unicode();
    // The check runs only with a bound field; a rejected character becomes a null QChar and
    // editing is not started.
    if (c >= 32 && c <= 255 && link.field() && !link.field()->isValidChar(Key)) {
        forms::MessageBeep();
        Key = QChar();
        return false;
    }
    if (IsEditingChar(Key, keys))
        link.edit();
    return c == Escape;
}

std::exception_ptr WriteBackOnExit(db::DataLink &link, const std::function<bool()> &takeFocusBack)
{
    try {
        link.updateRecord();
        return nullptr;
    } catch (...) {
        std::exception_ptr failure = std::current_exception();
        // When the control holds the focus again the failure propagates now; otherwise it is
        // returned for the caller to raise after its exit.
        if (takeFocusBack())
            std::rethrow_exception(failure);
        return failure;
    }
}

std::exception_ptr WriteBackOnExit(db::DataLink &link, QWidget &control)
{
    return WriteBackOnExit(link, [&control] {
        if (forms::CanFocus(control))
            control.setFocus(Qt::OtherFocusReason);
        // Reports the actual focus, so a control that cannot be focused gives false.
        return control.hasFocus();
    });
}

void FocusControlOnRequest(db::FieldDataLink &link, QWidget &control)
{
    // The handler captures the control by reference, so the link must not call it after the
    // control is gone.
    link.onFocusRequest = [&control] {
        if (!control.isVisible() || !control.isEnabled())
            return false;
        control.setFocus();
        return true;
    };
}
