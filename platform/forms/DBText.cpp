/*
 * Shows one field's display text, refreshed through the field data link on each data change; with
 * no field the label is cleared.
 */
#include "platform/forms/DBText.h"

#include "platform/db/Field.h"

namespace forms {

DBText::DBText(QWidget *parent) : QLabel(parent), DataFieldControl(this)
{
    setTextFormat(Qt::PlainText);
    m_link.onDataChange = [this] { showField(); };
}

void DBText::showField()
{
    const db::Field *field = m_link.field();
    setText(field ? field->displayText() : QString());
}

} // namespace forms
