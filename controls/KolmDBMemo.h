#pragma once

#include "controls/KolmMemo.h"
#include "platform/db/FieldDataLink.h"

namespace db {
class DataSource;
class Field;
} // namespace db

// The data-aware styled memo: shows one field of a dataset, puts the dataset into edit state as
// soon as the user starts to change the text and writes it back when the focus leaves. A memo
// bound to a blob field without AutoDisplay shows the field's name in brackets until it is
// loaded (Enter, a double click or LoadMemo); only a loaded memo can be edited. It has colour
// properties of its own.
class TKolmDBMemo : public TKolmMemo
{
    Q_OBJECT
public:
    explicit TKolmDBMemo(QWidget *AOwner = nullptr);

    forms::TColor EnterActiveColor() const { return FActiveColor; }
    // Takes effect at the next focus entry.
    void setEnterActiveColor(forms::TColor value) { FActiveColor = value; }
    forms::TColor EnterInActiveColor() const { return FInActiveColor; }
    // Recolours at once, whatever the state.
    void setEnterInActiveColor(forms::TColor value);
    forms::TColor EnterReadOnlyColor() const { return FReadOnlyColor; }
    void setEnterReadOnlyColor(forms::TColor value);

    // Whether a blob field is shown at once rather than as a placeholder.
    bool AutoDisplay() const { return FAutoDisplay; }
    void setAutoDisplay(bool value);
    QString DataField() const { return FDataLink.fieldName(); }
    void setDataField(const QString &value) { FDataLink.setFieldName(value); }
    db::DataSource *DataSource() const { return FDataLink.dataSource(); }
    void setDataSource(db::DataSource *value) { FDataLink.setDataSource(value); }
    db::Field *Field() const { return FDataLink.field(); }

    // The data link's read-only flag; a read-only memo never shows the modified frame.
    bool ReadOnly() const override { return FDataLink.isReadOnly(); }
    void setReadOnly(bool value) override;

    // Takes the focus when the memo has none and can take it; true when it has it now.
    bool RequestFocus();
    // Shows the value of a blob field in place of its placeholder.
    virtual void LoadMemo();

protected:
    void CMEnter() override;
    void CMExit() override;
    void KeyDown(int &Key, Qt::KeyboardModifiers Shift) override;
    void KeyPress(QChar &Key) override;
    void Change() override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void DataChange();
    void EditingChange();
    void UpdateData();
    void SetFocused(bool value);
    void ApplyColorRule();
    void setShownText(const QString &text);
    QString Placeholder(const QString &content) const;

    db::FieldDataLink FDataLink;
    bool FAutoDisplay = true;
    bool FFocused = false;
    bool FMemoLoaded = false; // the field's value is shown, not a placeholder
    forms::TColor FInActiveColor = DefaultEnterInActiveColor;
    forms::TColor FActiveColor = DefaultEnterActiveColor;
    forms::TColor FReadOnlyColor = DefaultEnterReadOnlyColor;
};
