#include "controls/KolmDBEdit.h"

#include "platform/db/ClientDataSet.h"
#include "platform/db/DataSource.h"
#include "platform/forms/ApplicationState.h"
#include "platform/forms/SysLocale.h"

#include <QPainter>

#include <QStyleOptionFrame>
#include <algorithm>

using forms::TColor;

namespace {

forms::TAlignment AlignmentOf(const db::Field &field)
{
    switch (field.alignment()) {
    case db::FieldAlignment::Right:
        return forms::taRightJustify;
    case db::FieldAlignment::Center:
        return forms::taCenter;
    default:
        return forms::taLeftJustify;
    }
}

// Empty once blanks and control characters are taken off both ends.
bool IsBlank(const QString &text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= 32; });
}

// The edit window's own gap between its client edge and the text.
constexpr int WindowTextMargin = 2;

} // namespace

TKolmDBEdit::TKolmDBEdit(QWidget *AOwner) : TKolmMaskEdit(AOwner)
{
    TKolmMaskEdit::setReadOnly(true);
    FDataLink.setControl(this);
    FocusControlOnRequest(FDataLink, *this);
    FDataLink.onDataChange = [this] { DataChange(); };
    FDataLink.onEditingChange = [this] { EditingChange(); };
    FDataLink.onUpdateData = [this] { UpdateData(); };
    FDataLink.onActiveChange = [this] { ActiveChange(); };
    resize(width(), 22);
}

void TKolmDBEdit::setDataField(const QString &value)
{
    ResetMaxLength();
    FDataLink.setFieldName(value);
}

void TKolmDBEdit::setDataSource(db::DataSource *value)
{
    FDataLink.setDataSource(value);
}

void TKolmDBEdit::setPflichtFeld(bool value)
{
    FPflichtFeld = value;
    ApplyColorRule();
}

void TKolmDBEdit::setPflichtFeldColor(TColor value)
{
    FPflichtFeldColor = value;
    ApplyColorRule();
}

void TKolmDBEdit::setReadOnly(bool value)
{
    FDataLink.setReadOnly(value);
    // The window stays read-only while the field is not being edited.
    TKolmMaskEdit::setReadOnly(value || !FDataLink.isEditing());
    ApplyColorRule();
    RPaint();
}

void TKolmDBEdit::setModified(bool value)
{
    FModified = value;
    TKolmMaskEdit::setModified(value);
}

bool TKolmDBEdit::RequestFocus()
{
    const bool focused = TKolmMaskEdit::RequestFocus();
    SetFocused(true);
    return focused;
}

void TKolmDBEdit::Reset()
{
    FDataLink.reset();
    selectAll();
}

// ---- data link ----

void TKolmDBEdit::DataChange()
{
    const db::Field *field = FDataLink.field();
    if (!field) {
        setModified(false);
        FAlignment = forms::taLeftJustify;
        setShownText(QString());
        return;
    }
    if (AlignmentOf(*field) != FAlignment) {
        setShownText(QString());
        FAlignment = AlignmentOf(*field);
    }
    // A mask of the edit's own wins; one taken from a field stays.
    if (EditMask().isEmpty())
        setEditMask(field->editMask());
    if (field->type() == db::FieldType::String && MaxLength() == 0)
        setMaxLength(field->size());
    setShownText(FieldShownText(FDataLink, FFocused));
    SetModifiedByState();
}

void TKolmDBEdit::EditingChange()
{
    TKolmMaskEdit::setReadOnly(!FDataLink.isEditing());
    if (FDataLink.isReadOnly()) {
        setColor(EnterReadOnlyColor());
        return;
    }
    ApplyColorRule();
    SetModifiedByState();
}

void TKolmDBEdit::UpdateData()
{
    db::Field &field = *FDataLink.field();
    if (text() == fEmptyMask) {
        field.setText(QString());
    } else {
        ValidateEdit();
        field.setText(text());
    }
    // The window shows the value as the field took it, no longer modified.
    setShownText(FieldShownText(FDataLink, FFocused));
    if (FDataLink.dataSet()->state() == db::DataSetState::Insert)
        setModified(true);
}

void TKolmDBEdit::ActiveChange()
{
    ResetMaxLength();
    ApplyColorRule();
    setModified(false);
}

void TKolmDBEdit::ResetMaxLength()
{
    const db::ClientDataSet *dataSet = FDataLink.dataSet();
    if (MaxLength() <= 0 || !dataSet)
        return;
    const db::Field *field = dataSet->findField(DataField());
    if (field && field->type() == db::FieldType::String && field->size() == MaxLength())
        setMaxLength(0);
}

void TKolmDBEdit::SetFocused(bool value)
{
    if (value == FFocused)
        return;
    FFocused = value;
    if (FAlignment != forms::taLeftJustify && !IsMasked())
        RPaint();
    FDataLink.reset();
    if (FModified)
        setModified(true);
    setColor(DataColor(value));
}

void TKolmDBEdit::SetModifiedByState()
{
    if (const std::optional<bool> modified = ModifiedByDataSetState(FDataLink))
        setModified(*modified);
}

void TKolmDBEdit::setShownText(const QString &text)
{
    // Loading the same value again would move the caret and lose the selection. A mask changes
    // the text it is given, so the comparison is with what was loaded last.
    if (text == FLoaded && this->text() == FLoadedAs)
        return;
    setText(text);
    FLoaded = text;
    FLoadedAs = this->text();
}

TColor TKolmDBEdit::DataColor(bool active) const
{
    if (FDataLink.isReadOnly())
        return EnterReadOnlyColor();
    if (active)
        return EnterActiveColor();
    if (FPflichtFeld && IsBlank(text()))
        return FPflichtFeldColor;
    return EnterInActiveColor();
}

// ---- focus, keys, change ----

void TKolmDBEdit::CMEnter()
{
    SetFocused(true);
    // Input methods compose only in a writable window.
    if (forms::SysLocaleFarEast() && FDataLink.canModify())
        TKolmMaskEdit::setReadOnly(false);
    setColor(ReadOnly() ? EnterReadOnlyColor() : EnterActiveColor());
    RPaint();
    TKolmMaskEdit::CMEnter();
}

void TKolmDBEdit::CMExit()
{
    if (!forms::ApplicationState::instance().isActive()) {
        setColor(DataColor(false));
        RPaint();
        return;
    }
    const bool modified = Modified();
    FModified = modified;
    const std::exception_ptr failure = WriteBackOnExit(FDataLink, [this] {
        selectAll();
        return RequestFocus();
    });
    if (!failure)
        ValidateEdit();
    // The platform's exit handling; the family's own colouring is left to this class.
    forms::MaskEdit::CMExit();
    if (!Focused()) {
        if (failure) {
            // What the user typed stays to be written or corrected.
            FFocused = false;
            setColor(DataColor(false));
        } else {
            SetFocused(false);
        }
    }
    const db::DataSource *source = DataSource();
    if (source && db::isEditing(source->state()))
        setModified(modified);
    RPaint();
    if (failure)
        std::rethrow_exception(failure);
}

void TKolmDBEdit::KeyDown(int &Key, Qt::KeyboardModifiers Shift)
{
    if (Key == Qt::Key_Delete || (Key == Qt::Key_Insert && Shift.testFlag(Qt::ShiftModifier)))
        FDataLink.edit();
    TKolmMaskEdit::KeyDown(Key, Shift);
}

void TKolmDBEdit::KeyPress(QChar &Key)
{
    // A masked edit asks EditCanModify before the key changes the text.
    if (IsMasked() && FDataLink.canModify())
        FDataLink.edit();
    TKolmMaskEdit::KeyPress(Key);
    if (DataKeyPress(FDataLink, Key, TEditingKeys::Line)) {
        Reset();
        Key = QChar();
    }
}

void TKolmDBEdit::Change()
{
    FDataLink.modified();
    TKolmMaskEdit::Change();
    ApplyColorRule();
    RPaint();
}

// ---- painting ----

void TKolmDBEdit::paintEvent(QPaintEvent *event)
{
    if (FAlignment == forms::taLeftJustify || FFocused) {
        TKolmMaskEdit::paintEvent(event);
        return;
    }
    forms::guarded(this, [this] { PaintAligned(); });
}

void TKolmDBEdit::PaintAligned()
{
    QPainter canvas(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &canvas, this);
    const QRect client = style()
                             ->subElementRect(QStyle::SE_LineEditContents, &panel, this)
                             .marginsRemoved(textMargins());
    const QString shown = displayText();
    const QFontMetrics metrics(font());
    const int textWidth = metrics.horizontalAdvance(shown);
    const int left = FAlignment == forms::taRightJustify
                         ? client.width() - textWidth - WindowTextMargin - 2
                         : (client.width() - textWidth) / 2;
    // Vertically where the window puts its text, so it does not jump on entering.
    const int top = (client.height() - metrics.height() + 1) / 2;
    canvas.setClipRect(client);
    canvas.setFont(font());
    canvas.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    canvas.drawText(client.topLeft() + QPoint(left, top + metrics.ascent()), shown);
}
