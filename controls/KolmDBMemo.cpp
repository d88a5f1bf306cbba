/*
 * Binds a memo to one dataset field through a field data link: link callbacks load the field's
 * text, keep the window read-only unless the field is both edited and loaded, and write the text
 * back on update. A blob field may show a bracketed placeholder until LoadMemo runs, through
 * AutoDisplay, Enter or a double click; FMemoLoaded gates editing, key handling and change
 * notifications. Focus entry and exit drive the colours, and exit writes the value back,
 * rethrowing a failure only after the memo has finished its exit.
 */
#include "controls/KolmDBMemo.h"

#include "controls/KolmDBCtrls.h"
#include "platform/db/Field.h"
#include "platform/forms/ApplicationState.h"
#include "platform/forms/Focus.h"
#include "platform/forms/SysLocale.h"

#include <QMouseEvent>

using forms::TColor;

namespace {

constexpr char16_t Enter = 13;

} // namespace

TKolmDBMemo::TKolmDBMemo(QWidget *AOwner) : TKolmMemo(AOwner)
{
    // Starts read-only; only EditingChange makes the window writable.
    TKolmMemo::setReadOnly(true);
    FDataLink.setControl(this);
    FocusControlOnRequest(FDataLink, *this);
    FDataLink.onDataChange = [this] { DataChange(); };
    FDataLink.onEditingChange = [this] { EditingChange(); };
    FDataLink.onUpdateData = [this] { UpdateData(); };
}

void TKolmDBMemo::setEnterInActiveColor(TColor value)
{
    FInActiveColor = value;
    setColor(value);
}

void TKolmDBMemo::setEnterReadOnlyColor(TColor value)
{
    FReadOnlyColor = value;
    setColor(ReadOnly() ? FReadOnlyColor : FInActiveColor);
    RPaint();
}

void TKolmDBMemo::setAutoDisplay(bool value)
{
    if (value == FAutoDisplay)
        return;
    FAutoDisplay = value;
    if (value)
        LoadMemo();
}

void TKolmDBMemo::setReadOnly(bool value)
{
    FDataLink.setReadOnly(value);
    ApplyColorRule();
    setShowModifiedColor(!value);
}

bool TKolmDBMemo::RequestFocus()
{
    if (!Focused() && forms::CanFocus(*this)) {
        setFocus(Qt::OtherFocusReason);
        setColor(ReadOnly() ? FReadOnlyColor : FActiveColor);
        RPaint();
    }
    return Focused();
}

void TKolmDBMemo::LoadMemo()
{
    const db::Field *field = FDataLink.field();
    // Nothing to do when already loaded, unbound, or for a non-blob field, whose text DataChange
    // shows directly.
    if (FMemoLoaded || !field || !field->isBlob())
        return;
    setShownText(field->text());
    FMemoLoaded = true;
    // Re-evaluates read-only now that the memo is loaded.
    EditingChange();
}

// ---- data link ----

void TKolmDBMemo::DataChange()
{
    const db::Field *field = FDataLink.field();
    if (!field) {
        setShownText(QString());
        FMemoLoaded = false;
    } else if (!field->isBlob()) {
        setShownText(FieldShownText(FDataLink, FFocused));
        FMemoLoaded = true;
    } else if (FAutoDisplay || (FMemoLoaded && FDataLink.isEditing())) {
        FMemoLoaded = false;
        LoadMemo();
    } else {
        // A field labelled Notes shows "(Notes)"; EditingChange keeps the placeholder read-only.
        setShownText(Placeholder(field->displayLabel()));
        FMemoLoaded = false;
        EditingChange();
    }
    if (const std::optional<bool> modified = ModifiedByDataSetState(FDataLink))
        setModified(*modified);
    RPaint();
}

void TKolmDBMemo::EditingChange()
{
    // Both conditions are needed, so a placeholder can never be edited and written back into the
    // field.
    TKolmMemo::setReadOnly(!(FDataLink.isEditing() && FMemoLoaded));
    ApplyColorRule();
    if (const std::optional<bool> modified = ModifiedByDataSetState(FDataLink))
        setModified(*modified);
}

void TKolmDBMemo::UpdateData()
{
    FDataLink.field()->setText(toPlainText());
}

void TKolmDBMemo::SetFocused(bool value)
{
    if (value == FFocused)
        return;
    FFocused = value;
    // A non-blob field is reloaded to swap between edit and display text; a blob keeps its loaded
    // text.
    if (!FDataLink.field() || !FDataLink.field()->isBlob())
        FDataLink.reset();
}

void TKolmDBMemo::ApplyColorRule()
{
    setColor(ReadOnly() ? FReadOnlyColor : FFocused ? FActiveColor : FInActiveColor);
}

void TKolmDBMemo::setShownText(const QString &text)
{
    // The window breaks lines at line feeds alone. Loading the same text again would move the
    // caret.
    QString shown = text;
    // "a\r\nb" becomes "a\nb", so the comparison with toPlainText matches and an unchanged value
    // is not set again.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (shown != toPlainText())
        setPlainText(shown);
}

QString TKolmDBMemo::Placeholder(const QString &content) const
{
    return QStringLiteral("(%1)").arg(content);
}

// ---- focus, keys, change ----

void TKolmDBMemo::CMEnter()
{
    SetFocused(true);
    TKolmMemo::CMEnter();
    // Input methods compose only in a writable window.
    if (forms::SysLocaleFarEast() && FDataLink.canModify())
        TKolmMemo::setReadOnly(false);
    setColor(ReadOnly() ? FReadOnlyColor : FActiveColor);
}

void TKolmDBMemo::CMExit()
{
    if (!forms::ApplicationState::instance().isActive()) {
        setColor(ReadOnly() ? FReadOnlyColor : FInActiveColor);
        RPaint();
        return;
    }
    const std::exception_ptr failure = WriteBackOnExit(FDataLink, *this);
    // FFocused is cleared without SetFocused, so no reset replaces the typed text.
    if (failure)
        FFocused = false; // what the user typed stays to be written or corrected
    else
        SetFocused(false);
    TKolmMemo::CMExit();
    setColor(ReadOnly() ? FReadOnlyColor : FInActiveColor);
    if (failure)
        std::rethrow_exception(failure);
}

void TKolmDBMemo::KeyDown(int &Key, Qt::KeyboardModifiers Shift)
{
    TKolmMemo::KeyDown(Key, Shift);
    const bool removesOrPastes =
        Key == Qt::Key_Delete || (Key == Qt::Key_Insert && Shift.testFlag(Qt::ShiftModifier));
    if (FMemoLoaded && removesOrPastes)
        FDataLink.edit();
}

void TKolmDBMemo::KeyPress(QChar &Key)
{
    TKolmMemo::KeyPress(Key);
    // Before loading, every key is swallowed; only Enter loads the memo.
    if (!FMemoLoaded) {
        if (Key == QChar(Enter))
            LoadMemo();
        Key = QChar();
        return;
    }
    if (DataKeyPress(FDataLink, Key, TEditingKeys::Memo))
        FDataLink.reset();
}

void TKolmDBMemo::Change()
{
    // The change that loads a placeholder is not reported to the link; every change marks the memo
    // loaded.
    if (FMemoLoaded)
        FDataLink.modified();
    FMemoLoaded = true;
    RPaint();
    // The change event fires also while the window is read-only, as when a value is loaded.
    forms::Memo::Change();
}

void TKolmDBMemo::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (FMemoLoaded) {
        TKolmMemo::mouseDoubleClickEvent(event);
        return;
    }
    // On a placeholder a double click loads the value instead of selecting text, and the event is
    // accepted.
    forms::guarded(this, [this] { LoadMemo(); });
    event->accept();
}
