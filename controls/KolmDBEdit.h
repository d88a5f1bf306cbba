#pragma once

#include "controls/KolmDBCtrls.h"
#include "controls/KolmMaskEdit.h"
#include "platform/forms/Alignment.h"

namespace db {
class DataSource;
class Field;
} // namespace db

constexpr forms::TColor DefaultPflichtFeldColor = 0x00B8B8FF; // light red

// The data-aware styled edit: shows one field of a dataset, puts the dataset into edit state as
// soon as the user starts to change the value and writes it back when the focus leaves. The
// text window is writable only while the field is being edited. Its colour follows the data
// link's read-only state, the focus while editing, and an empty mandatory field; its red frame
// follows the dataset's state (a row being inserted shows as modified). A field that is not
// left-aligned (a number) is drawn in its alignment while the edit does not hold the focus.
class TKolmDBEdit : public TKolmMaskEdit
{
    Q_OBJECT
public:
    explicit TKolmDBEdit(QWidget *AOwner = nullptr);

    QString DataField() const { return FDataLink.fieldName(); }
    // A length taken from the old field goes back to 0 first, to be taken from the new one.
    void setDataField(const QString &value);
    db::DataSource *DataSource() const { return FDataLink.dataSource(); }
    void setDataSource(db::DataSource *value);
    db::Field *Field() const { return FDataLink.field(); }

    // A text that stands for an empty value: it writes an empty text without a mask check.
    QString EditMaskEmpty() const { return fEmptyMask; }
    void setEditMaskEmpty(const QString &value) { fEmptyMask = value; }
    // An empty mandatory field shows PflichtFeldColor while the edit is not active.
    bool PflichtFeld() const { return FPflichtFeld; }
    void setPflichtFeld(bool value);
    forms::TColor PflichtFeldColor() const { return FPflichtFeldColor; }
    void setPflichtFeldColor(forms::TColor value);

    // The data link's read-only flag.
    bool ReadOnly() const override { return FDataLink.isReadOnly(); }
    void setReadOnly(bool value) override;
    void setModified(bool value) override;

    // Takes the focus when the edit has none and can take it; true when it has it now.
    bool RequestFocus();
    // Reloads the value from the field and selects it.
    virtual void Reset();

protected:
    bool EditCanModify() override { return FDataLink.isEditing(); }
    bool HasOwnColorRule() const override { return true; }

    void CMEnter() override;
    void CMExit() override;
    void KeyDown(int &Key, Qt::KeyboardModifiers Shift) override;
    void KeyPress(QChar &Key) override;
    void Change() override;
    void paintEvent(QPaintEvent *event) override;

private:
    void DataChange();
    void EditingChange();
    void UpdateData();
    void ActiveChange();
    void ResetMaxLength();
    void SetFocused(bool value);
    void SetModifiedByState();
    void setShownText(const QString &text);
    // The colour rule; active stands for the edit being focused while its field is edited.
    forms::TColor DataColor(bool active) const;
    void ApplyColorRule() { setColor(DataColor(FFocused && FDataLink.isEditing())); }
    void PaintAligned();

    TKolmFieldDataLink FDataLink;
    forms::TAlignment FAlignment = forms::taLeftJustify;
    bool FFocused = false;
    bool FModified = false; // the modified flag as last read or written here
    forms::TColor FPflichtFeldColor = DefaultPflichtFeldColor;
    bool FPflichtFeld = false;
    QString fEmptyMask;
    QString FLoaded;   // the text last loaded from the field
    QString FLoadedAs; // the window's text right after
};
