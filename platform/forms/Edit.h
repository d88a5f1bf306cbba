#pragma once

#include "platform/forms/WinControl.h"

#include <QLineEdit>

namespace forms {

// The single-line edit of the program's forms. Its change notice comes with every change of the
// text, the program's own included.
class Edit : public WinControl<Edit, QLineEdit>
{
    Q_OBJECT
public:
    explicit Edit(QWidget *parent = nullptr);

    // Set when the user changes the text, cleared when the program sets it.
    bool Modified() const { return isModified(); }
    virtual void setModified(bool modified) { QLineEdit::setModified(modified); }
    // The most characters the user can type in; 0 for no limit.
    int MaxLength() const;
    void setMaxLength(int length);

signals:
    void OnChange();
    void OnEnter();
    void OnExit();
    void OnKeyDown(int &Key, Qt::KeyboardModifiers Shift);
    void OnKeyPress(QChar &Key);
    void OnMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, QPoint At);
    void OnMouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, QPoint At);
    void OnResize();
};

} // namespace forms
