#include "controls/KolmDBComboBox.h"

#include "controls/KolmDBCtrls.h"
#include "platform/db/Field.h"
#include "platform/forms/ApplicationState.h"
#include "platform/forms/Focus.h"
#include "platform/forms/SysLocale.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWheelEvent>

using forms::TColor;

namespace {

// The position of the text in the list, letter case aside; -1 when it is not there.
int IndexIn(const QStringList &list, const QString &text)
{
    for (int i = 0; i < list.size(); ++i) {
        if (list.at(i).compare(text, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// Keys that may change the entry or the text, on which editing starts first.
bool ChangesValue(int Key, Qt::KeyboardModifiers Shift)
{
    if (Shift.testFlag(Qt::AltModifier))
        return false;
    switch (Key) {
    case Qt::Key_Backspace:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
    case Qt::Key_Insert:
    case Qt::Key_Delete:
        return true;
    default:
        return Key >= 32 && Key <= 255;
    }
}

} // namespace

TKolmDBComboBox::TKolmDBComboBox(QWidget *AOwner) : TKolmComboBox(AOwner)
{
    FDataLink.setControl(this);
    FocusControlOnRequest(FDataLink, *this);
    FDataLink.onDataChange = [this] { DataChange(); };
    FDataLink.onUpdateData = [this] { UpdateData(); };
    FDataLink.onEditingChange = [this] { EditingChange(); };
    SetEditReadOnly();
}

QStringList TKolmDBComboBox::Items() const
{
    QStringList items;
    for (int i = 0; i < count(); ++i)
        items.append(itemText(i));
    return items;
}

void TKolmDBComboBox::setItems(const QStringList &value)
{
    clear();
    addItems(value);
    DataChange();
}

void TKolmDBComboBox::setReadOnly(bool value)
{
    TKolmComboBox::setReadOnly(value);
    FDataLink.setReadOnly(value);
    ApplyColorRule();
}

void TKolmDBComboBox::Clear()
{
    TKolmComboBox::Clear();
    FValueItems.clear();
    FValueItems_ML.clear();
}

void TKolmDBComboBox::setComboStyle(forms::TComboBoxStyle style)
{
    const QString text = currentText();
    const forms::TComboBoxStyle old = ComboStyle();
    TKolmComboBox::setComboStyle(style);
    SetEditReadOnly();
    if (style == forms::csDropDownList && old != forms::csDropDownList)
        SetComboValue(text);
}

void TKolmDBComboBox::hidePopup()
{
    TKolmComboBox::hidePopup();
    // Closed without a choice: the entry of the field's value again.
    if (!FDataLink.isEditing())
        forms::guarded(this, [this] { DataChange(); });
}

// ---- data link ----

void TKolmDBComboBox::DataChange()
{
    if (DroppedDown())
        return;
    const db::Field *field = FDataLink.field();
    if (!field) {
        SetComboText(QString());
        return;
    }
    if (const std::optional<bool> modified = ModifiedByDataSetState(FDataLink))
        setModified(*modified);
    // Also while a row is edited or inserted the control shows what the field holds.
    if (FValueItems.isEmpty())
        SetComboText(field->text());
    else
        SetComboValue(field->text());
}

void TKolmDBComboBox::EditingChange()
{
    SetEditReadOnly();
    ApplyColorRule();
}

void TKolmDBComboBox::UpdateData()
{
    QString value;
    if (IsListStyle()) {
        const int i = currentIndex();
        if (i >= 0)
            value = i < FValueItems.size() ? FValueItems.at(i) : itemText(i);
    } else {
        value = currentText();
    }
    FDataLink.field()->setText(value);
}

void TKolmDBComboBox::SetComboValue(const QString &value)
{
    if (IsListStyle()) {
        const int position =
            value.isEmpty() ? -1 : IndexIn(FValueItems.isEmpty() ? Items() : FValueItems, value);
        setCurrentIndex(position < count() ? position : -1);
        if (currentIndex() >= 0)
            return;
    }
    // A list style has no text of its own: showing the text is selecting the entry with it.
    SetComboText(GetComboText());
}

void TKolmDBComboBox::SetComboText(const QString &value)
{
    if (IsListStyle()) {
        setCurrentIndex(value.isEmpty() ? -1 : IndexIn(Items(), value));
        return;
    }
    setEditText(value);
}

QString TKolmDBComboBox::GetComboText() const
{
    const QString value = FDataLink.field() ? FDataLink.field()->text() : currentText();
    const int position = IndexIn(FValueItems.isEmpty() ? Items() : FValueItems, value);
    return position >= 0 && position < count() ? itemText(position) : value;
}

void TKolmDBComboBox::SetEditReadOnly()
{
    if (QLineEdit *edit = lineEdit())
        edit->setReadOnly(FDataLink.isReadOnly() && !FDataLink.isEditing());
}

void TKolmDBComboBox::ApplyColorRule()
{
    const TEnterColors colors{EnterActiveColor(), EnterInActiveColor(), EnterReadOnlyColor()};
    setColor(*ColorByRule(TColorRule::ReadOnlyElseByFocus, colors, ReadOnly(), Focused()));
}

bool TKolmDBComboBox::EditOrShowField()
{
    const auto showField = [this] {
        if (DroppedDown())
            hidePopup();
        DataChange();
    };
    bool editing = false;
    try {
        editing = FDataLink.edit();
    } catch (...) {
        showField();
        throw;
    }
    if (!editing)
        showField();
    return editing;
}

void TKolmDBComboBox::selectText()
{
    if (QLineEdit *edit = lineEdit())
        edit->selectAll();
}

// ---- list, focus, keys, change ----

bool TKolmDBComboBox::CNDropDown()
{
    if (ReadOnly() || !FDataLink.canModify())
        return false;
    setColor(EnterActiveColor());
    const QWidget *focusBefore = QApplication::focusWidget();
    DropDown();
    // A handler that moved the focus away keeps the list closed.
    return QApplication::focusWidget() == focusBefore || Focused();
}

void TKolmDBComboBox::DropDown()
{
    if (FDataLink.isEditing())
        TKolmComboBox::DropDown();
}

void TKolmDBComboBox::CMEnter()
{
    TKolmComboBox::CMEnter();
    // Input methods compose only in a writable edit part.
    if (forms::SysLocaleFarEast() && FDataLink.canModify() && lineEdit())
        lineEdit()->setReadOnly(false);
    setColor(ReadOnly() ? EnterReadOnlyColor() : EnterActiveColor());
    RPaint();
}

void TKolmDBComboBox::CMExit()
{
    if (!forms::ApplicationState::instance().isActive()) {
        setColor(ReadOnly() ? EnterReadOnlyColor() : EnterInActiveColor());
        RPaint();
        return;
    }
    if (ReadOnly()) {
        setColor(EnterReadOnlyColor());
    } else {
        setColor(EnterInActiveColor());
        correctTextCase();
    }
    const std::exception_ptr failure = WriteBackOnExit(FDataLink, [this] {
        selectText();
        if (forms::CanFocus(*this))
            setFocus(Qt::OtherFocusReason);
        return Focused();
    });
    TKolmComboBox::CMExit();
    if (failure)
        std::rethrow_exception(failure);
}

void TKolmDBComboBox::KeyDown(int &Key, Qt::KeyboardModifiers Shift)
{
    TKolmComboBox::KeyDown(Key, Shift);
    // The entry must not move away from the field's value when editing cannot start.
    if (ChangesValue(Key, Shift) && !FDataLink.edit())
        Key = 0;
}

void TKolmDBComboBox::KeyPress(QChar &Key)
{
    TKolmComboBox::KeyPress(Key);
    if (!Key.isNull() && DataKeyPress(FDataLink, Key, TEditingKeys::Line)) {
        FDataLink.reset();
        selectText();
    }
}

void TKolmDBComboBox::Change()
{
    const int chosen = currentIndex();
    const QString typed = currentText();
    if (!EditOrShowField())
        return;
    // Starting to edit showed the field's value once more; the user's choice stands.
    if (IsListStyle() && currentIndex() != chosen)
        setCurrentIndex(chosen);
    else if (!IsListStyle() && currentText() != typed)
        setEditText(typed);
    TKolmComboBox::Change();
    FDataLink.modified();
}

void TKolmDBComboBox::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        TKolmComboBox::mousePressEvent(event);
        return;
    }
    forms::guarded(this, [this] { ApplyColorRule(); });
    if (ReadOnly() || !FDataLink.canModify()) {
        event->accept();
        return;
    }
    TKolmComboBox::mousePressEvent(event);
}

void TKolmDBComboBox::wheelEvent(QWheelEvent *event)
{
    // The wheel acts on the focused control only, and like the keys only once editing started:
    // scrolling past the control must not change the row.
    bool editing = false;
    if (Focused() && !ReadOnly())
        forms::guarded(this, [&] { editing = FDataLink.edit(); });
    if (!editing) {
        event->ignore();
        return;
    }
    TKolmComboBox::wheelEvent(event);
}
