#pragma once

#include "platform/forms/WinControl.h"

#include <QComboBox>

namespace forms {

enum TComboBoxStyle
{
    csDropDown,     // an edit part and a list that drops down
    csDropDownList, // no edit part: the text is always one of the entries
};

// The combo box of the program's forms. Its change notice comes only with the user's changes:
// typing in the edit part and choosing an entry. Before the list opens, CNDropDown decides
// whether it opens; its default runs DropDown (OnDropDown). CloseUp (OnCloseUp) follows the
// list's closing.
class ComboBox : public WinControl<ComboBox, QComboBox>
{
    Q_OBJECT
public:
    explicit ComboBox(QWidget *parent = nullptr);

    TComboBoxStyle ComboStyle() const { return m_style; }
    virtual void setComboStyle(TComboBoxStyle style);

    bool DroppedDown() const;

    void showPopup() override;
    void hidePopup() override;

signals:
    void OnChange();
    void OnEnter();
    void OnExit();
    void OnKeyDown(int &Key, Qt::KeyboardModifiers Shift);
    void OnKeyPress(QChar &Key);
    void OnMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, QPoint At);
    void OnMouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, QPoint At);
    void OnResize();
    void OnDropDown();
    void OnCloseUp();

protected:
    // The list is about to open; false keeps it closed.
    virtual bool CNDropDown();
    virtual void DropDown() { emit OnDropDown(); }
    virtual void CloseUp() { emit OnCloseUp(); }

    // The list style's field shows the control's colour, as the edit part does.
    void paintEvent(QPaintEvent *event) override;

private:
    TComboBoxStyle m_style = csDropDown;
};

} // namespace forms
