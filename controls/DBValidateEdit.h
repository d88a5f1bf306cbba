#pragma once

#include "controls/KolmDBCtrls.h"
#include "platform/db/Decimal.h"
#include "platform/forms/DataFieldControl.h"
#include "platform/forms/Edit.h"

#include <optional>

enum class TValidateFormat
{
    Currency,   // an amount with DecimalPlaces digits, shown in the locale's currency form
    CheckChars, // any text of the characters in CheckChars
};

// A validating edit bound to a field. It takes only the characters its format allows (others
// beep and are dropped; a typed "." or "," in an amount is its decimal separator) and puts the
// dataset into edit state as soon as the user starts to change the value; the value is written back
// when the focus leaves. An amount is shown in the locale's currency form ("4,50 €") and edited as
// a plain number ("4,50") while the edit holds the focus and its field can be changed. When
// leaving, a text that is no amount, or an amount outside MinValue..MaxValue, is refused with a
// German message: the edit keeps the text and the focus; so is a text with characters outside
// CheckChars (pasted). An empty amount is written as 0.
class DBValidateEdit : public forms::Edit, public forms::DataFieldControl<TKolmFieldDataLink>
{
    Q_OBJECT
public:
    explicit DBValidateEdit(QWidget *parent = nullptr);

    TValidateFormat DisplayFormat() const { return m_format; }
    void setDisplayFormat(TValidateFormat format);
    int DecimalPlaces() const { return m_decimalPlaces; }
    void setDecimalPlaces(int places);
    QString CheckChars() const { return m_checkChars; }
    void setCheckChars(const QString &chars) { m_checkChars = chars; }
    // No limit when empty.
    std::optional<db::Decimal> MinValue() const { return m_minValue; }
    void setMinValue(std::optional<db::Decimal> value) { m_minValue = value; }
    std::optional<db::Decimal> MaxValue() const { return m_maxValue; }
    void setMaxValue(std::optional<db::Decimal> value) { m_maxValue = value; }

    // The data link's read-only flag.
    bool ReadOnly() const { return m_link.isReadOnly(); }
    void setReadOnly(bool readOnly);

protected:
    void CMEnter() override;
    void CMExit() override;
    void KeyDown(int &Key, Qt::KeyboardModifiers Shift) override;
    void KeyPress(QChar &Key) override;
    void Change() override;

private:
    void DataChange();
    void EditingChange();
    void UpdateData();
    // Either separator typed in an amount stands for the locale's decimal separator.
    QChar AsDecimalPoint(QChar c) const;
    bool Accepts(QChar c) const;
    QString ShownText() const;
    // The typed text when every character is one of CheckChars; raises otherwise.
    QString CheckedChars(const QString &text) const;
    // The typed amount, checked against the limits; raises when it is none.
    db::Decimal Amount(const QString &text) const;

    TValidateFormat m_format = TValidateFormat::Currency;
    int m_decimalPlaces = 2;
    QString m_checkChars = QStringLiteral("0123456789");
    std::optional<db::Decimal> m_minValue;
    std::optional<db::Decimal> m_maxValue;
    bool m_focused = false;
    bool m_loading = false;
};
