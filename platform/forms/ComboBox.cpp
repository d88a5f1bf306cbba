/*
 * Wraps QComboBox so that the change notice runs only when the user picks an entry or types. The
 * list's opening is asked of CNDropDown first, and its closing runs CloseUp. showPopup opens the
 * Qt list only when CNDropDown agrees. hidePopup checks whether the list was visible before
 * closing it, so CloseUp follows only a real close.
 */
#include "platform/forms/ComboBox.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QStylePainter>

namespace forms {

ComboBox::ComboBox(QWidget *parent) : WinControl<ComboBox, QComboBox>(parent)
{
    resize(145, 21);
    setInsertPolicy(QComboBox::NoInsert);
    setComboStyle(csDropDown);
    connect(this, &QComboBox::activated, this, &ComboBox::runChange);
}

void ComboBox::setComboStyle(TComboBoxStyle style)
{
    m_style = style;
    setEditable(style == csDropDown);
    QLineEdit *edit = lineEdit();
    if (!edit)
        return;
    // setEditable(false) removes the line edit, so the connection is made again for each new one;
    // UniqueConnection stops a repeated style change from connecting runChange twice to the same
    // edit.
    connect(edit, &QLineEdit::textEdited, this, &ComboBox::runChange, Qt::UniqueConnection);
    // Finishing an edit neither selects the entry with that text nor adds it to the list: the
    // entries stay as the program sets them, and only the user chooses one.
    disconnect(edit, &QLineEdit::editingFinished, this, nullptr);
}

bool ComboBox::DroppedDown() const
{
    return view()->isVisible();
}

void ComboBox::showPopup()
{
    bool opens = false;
    guarded(this, [&] { opens = CNDropDown(); });
    if (opens)
        QComboBox::showPopup();
}

void ComboBox::hidePopup()
{
    const bool wasDown = DroppedDown();
    QComboBox::hidePopup();
    if (wasDown)
        guarded(this, [this] { CloseUp(); });
}

void ComboBox::paintEvent(QPaintEvent *event)
{
    if (m_style != csDropDownList) {
        QComboBox::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // The frame is drawn as editable so its field is filled the way the edit part's is. The flag
    // is then cleared because the common style draws the label's text only for a non-editable
    // option.
    option.editable = true;
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    option.editable = false;
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

bool ComboBox::CNDropDown()
{
    DropDown();
    return true;
}

} // namespace forms
