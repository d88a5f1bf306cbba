#pragma once

#include "platform/forms/WinControl.h"

#include <QPlainTextEdit>

namespace forms {

// The multi-line edit of the program's forms. Its change notice comes with every change of the
// text, the program's own included.
class Memo : public WinControl<Memo, QPlainTextEdit>
{
    Q_OBJECT
public:
    explicit Memo(QWidget *parent = nullptr);

    // Set when the text is edited, cleared when the program replaces the whole text.
    bool Modified() const;
    virtual void setModified(bool modified);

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
