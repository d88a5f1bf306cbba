/*
 * Keeps radio buttons exclusive by hand instead of through Qt: checking one unchecks its
 * RadioButton siblings, then runs OnClick through guarded.
 */
#include "platform/forms/RadioButton.h"

#include "platform/forms/ExceptionRouting.h"

namespace forms {

RadioButton::RadioButton(QWidget *parent) : RadioButton(QString(), parent) {}

RadioButton::RadioButton(const QString &caption, QWidget *parent) : QRadioButton(caption, parent)
{
    // The siblings are unchecked here, so that none at all can be checked.
    setAutoExclusive(false);
}

void RadioButton::setChecked(bool checked)
{
    // Returning here keeps OnClick from firing again for a button already checked, and stops
    // siblings that are already unchecked from going further.
    if (checked == isChecked())
        return;
    QRadioButton::setChecked(checked);
    if (!checked)
        return;
    uncheckSiblings();
    guarded(this, [this] { emit OnClick(); });
}

void RadioButton::nextCheckState()
{
    // Replaces Qt's toggle, so a click can only check and goes through setChecked.
    setChecked(true);
}

void RadioButton::uncheckSiblings()
{
    if (!parentWidget())
        return;
    for (RadioButton *sibling :
         parentWidget()->findChildren<RadioButton *>(Qt::FindDirectChildrenOnly)) {
        if (sibling != this)
            sibling->setChecked(false);
    }
}

} // namespace forms
