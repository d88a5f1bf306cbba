/*
 * Clicks the centre of the indicator rectangle that the button's style reports, using the
 * radio-button indicator for radio buttons and the check-box indicator for every other button.
 */
#include "tests/support/MarkClick.h"

#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

void clickMark(QAbstractButton *button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    const QStyle::SubElement mark = qobject_cast<QRadioButton *>(button)
                                        ? QStyle::SE_RadioButtonIndicator
                                        : QStyle::SE_CheckBoxIndicator;
    QTest::mouseClick(button, Qt::LeftButton, {},
                      button->style()->subElementRect(mark, &option, button).center());
}
