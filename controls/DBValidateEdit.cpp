/*
 * Edits a field either as an amount or as a string of allowed characters. The widget's own text
 * stays read-only until the link reports editing (EditingChange). KeyPress maps the separators,
 * filters characters and starts editing through DataKeyPress. Change marks the link modified
 * unless DataChange is loading text. UpdateData parses the text with CheckedChars or Amount and
 * writes it to the field, raising on bad input. CMEnter and CMExit toggle m_focused and reset the
 * link, so ShownText switches between the plain number and the currency form.
 */
#include "controls/DBValidateEdit.h"

#include "platform/core/ConvertError.h"
#include "platform/core/RangeError.h"
#include "platform/db/Field.h"
#include "platform/forms/Beep.h"

#include <QLocale>

namespace {

QString AmountText(const db::Decimal &amount)
{
    return amount.toLocaleString(QLocale());
}

} // namespace

DBValidateEdit::DBValidateEdit(QWidget *parent) : forms::Edit(parent), DataFieldControl(this)
{
    // This is the widget's own flag, not the class's setReadOnly, which sets the link's flag
    // instead. The text stays locked until EditingChange sees the dataset editing.
    QLineEdit::setReadOnly(true);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    FocusControlOnRequest(m_link, *this);
    m_link.onDataChange = [this] { DataChange(); };
    m_link.onEditingChange = [this] { EditingChange(); };
    m_link.onUpdateData = [this] { UpdateData(); };
}

void DBValidateEdit::setDisplayFormat(TValidateFormat format)
{
    m_format = format;
    setAlignment(format == TValidateFormat::Currency ? Qt::AlignRight | Qt::AlignVCenter
                                                     : Qt::AlignLeft | Qt::AlignVCenter);
    // The reset reloads the text, so it is shown in the new format at once.
    m_link.reset();
}

void DBValidateEdit::setDecimalPlaces(int places)
{
    // Clamped to 0..10: 12 becomes 10 and -1 becomes 0.
    m_decimalPlaces = qBound(0, places, 10);
    m_link.reset();
}

void DBValidateEdit::setReadOnly(bool readOnly)
{
    m_link.setReadOnly(readOnly);
    EditingChange();
}

// ---- data link ----

void DBValidateEdit::DataChange()
{
    // Loading the same text again would lose the selection the user types over.
    const QString shown = m_link.field() ? ShownText() : QString();
    if (shown == text())
        return;
    // m_loading keeps Change from marking the link modified for text that came from the field.
    m_loading = true;
    setText(shown);
    m_loading = false;
}

void DBValidateEdit::EditingChange()
{
    QLineEdit::setReadOnly(!m_link.isEditing());
}

void DBValidateEdit::UpdateData()
{
    db::Field &field = *m_link.field();
    if (m_format == TValidateFormat::CheckChars) {
        field.setText(CheckedChars(text()));
        return;
    }
    field.setDecimal(Amount(text()));
}

QString DBValidateEdit::ShownText() const
{
    const db::Field &field = *m_link.field();
    if (m_format == TValidateFormat::CheckChars || field.isNull())
        return field.text();
    // The value is rescaled to the decimal places. When rescaling gives nothing, a default Decimal
    // is shown instead.
    const db::Decimal amount = field.toDecimal().rescaled(m_decimalPlaces).value_or(db::Decimal());
    // A plain number is shown only while focused and the field can be modified. Otherwise the
    // currency string is built from a double with m_decimalPlaces digits.
    if (m_focused && m_link.canModify())
        return AmountText(amount);
    return QLocale().toCurrencyString(amount.toDouble(), QString(), m_decimalPlaces);
}

QString DBValidateEdit::CheckedChars(const QString &text) const
{
    for (QChar c : text) {
        if (!m_checkChars.contains(c))
            throw core::EConvertError(
                QStringLiteral("'%1' enthält unzulässige Zeichen.").arg(text));
    }
    return text;
}

db::Decimal DBValidateEdit::Amount(const QString &text) const
{
    const QString typed = text.trimmed();
    // An empty or blank text reads as 0.
    const std::optional<db::Decimal> read =
        typed.isEmpty() ? db::Decimal(0) : db::Decimal::fromLocaleString(typed, QLocale());
    if (!read)
        throw core::EConvertError(QStringLiteral("'%1' ist kein gültiger Betrag.").arg(typed));
    // If rescaling gives nothing, the value as read is kept.
    const db::Decimal amount = read->rescaled(m_decimalPlaces).value_or(*read);
    // The limits are checked after rescaling. A missing limit appears as an infinity sign in the
    // message.
    if ((m_minValue && compare(amount, *m_minValue) < 0) ||
        (m_maxValue && compare(amount, *m_maxValue) > 0))
        throw core::ERangeError(
            QStringLiteral("Der Betrag muss zwischen %1 und %2 liegen.")
                .arg(m_minValue ? AmountText(*m_minValue) : QStringLiteral("-∞"),
                     m_maxValue ? AmountText(*m_maxValue) : QStringLiteral("∞")));
    return amount;
}

QChar DBValidateEdit::AsDecimalPoint(QChar c) const
{
    // Used to the other convention, a user types "15,00" where the locale writes "15.00";
    // dropped, the separator would make the amount a hundred times as much.
    const QString point = QLocale().decimalPoint();
    // The separator is mapped only for Currency, and only when the locale's separator is a single
    // character.
    if (m_format == TValidateFormat::Currency && (c == u'.' || c == u',') && point.size() == 1)
        return point.front();
    return c;
}

bool DBValidateEdit::Accepts(QChar c) const
{
    // Control characters such as Backspace and Enter always pass.
    if (c.unicode() < 32)
        return true;
    if (m_format == TValidateFormat::CheckChars)
        return m_checkChars.contains(c);
    // A minus is accepted only when there is no minimum or the minimum is below zero. With
    // MinValue 0, for example, '-' beeps.
    const bool negativeAllowed = !m_minValue || compare(*m_minValue, db::Decimal(0)) < 0;
    return c.isDigit() || (c == u'-' && negativeAllowed) ||
           (m_decimalPlaces > 0 && QLocale().decimalPoint().contains(c));
}

// ---- focus, keys, change ----

void DBValidateEdit::CMEnter()
{
    // m_focused is set before the reset, so the reloaded text already takes the plain editing
    // form.
    m_focused = true;
    if (m_link.field())
        m_link.reset();
    forms::Edit::CMEnter();
}

void DBValidateEdit::CMExit()
{
    // The value is written back first. On failure, m_focused and the text stay as they are, the
    // base CMExit still runs, and then the error is rethrown.
    const std::exception_ptr failure = WriteBackOnExit(m_link, *this);
    if (!failure) {
        m_focused = false;
        if (m_link.field())
            m_link.reset();
    }
    forms::Edit::CMExit();
    if (failure)
        std::rethrow_exception(failure);
}

void DBValidateEdit::KeyDown(int &Key, Qt::KeyboardModifiers Shift)
{
    forms::Edit::KeyDown(Key, Shift);
    // Delete produces no KeyPress, so it starts editing here.
    if (Key == Qt::Key_Delete)
        m_link.edit();
}

void DBValidateEdit::KeyPress(QChar &Key)
{
    forms::Edit::KeyPress(Key);
    if (Key.isNull())
        return;
    Key = AsDecimalPoint(Key);
    if (!Accepts(Key)) {
        forms::MessageBeep();
        // A null key drops the character.
        Key = QChar();
        return;
    }
    if (DataKeyPress(m_link, Key, TEditingKeys::Line))
        m_link.reset();
}

void DBValidateEdit::Change()
{
    // Text loaded by DataChange does not count as a user change.
    if (!m_loading)
        m_link.modified();
    forms::Edit::Change();
}
