#pragma once

#include "platform/forms/WinControl.h"

#include <QPlainTextEdit>

namespace forms {

// The multi-line edit of the program's forms. Its change notice comes with every change of the
// text, the program's own included. MaxLength limits what the user types, pastes or drops (a
// line break counts as one character); the program's own text is never cut.
class Memo : public WinControl<Memo, QPlainTextEdit>
{
    Q_OBJECT
public:
    explicit Memo(QWidget *parent = nullptr);

    // Set when the text is edited, cleared when the program replaces the whole text.
    bool Modified() const;
    virtual void setModified(bool modified);

    // 0: no limit.
    int MaxLength() const { return m_maxLength; }
    void setMaxLength(int length) { m_maxLength = qMax(0, length); }

    // Whether Tab types a tab character. Off (the default), Tab and Shift+Tab move the focus to
    // the next and previous control, as in the single-line edits; Enter still makes a new line.
    bool WantTabs() const { return !tabChangesFocus(); }
    void setWantTabs(bool wantTabs) { setTabChangesFocus(!wantTabs); }

signals:
    void OnChange();
    void OnEnter();
    void OnExit();
    void OnKeyDown(int &Key, Qt::KeyboardModifiers Shift);
    void OnKeyPress(QChar &Key);
    void OnMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, QPoint At);
    void OnMouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, QPoint At);
    void OnResize();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    int length() const;
    // Runs the user's input and takes back what it added beyond MaxLength.
    template <typename Input> void limited(Input input);

    int m_maxLength = 0;
};

} // namespace forms
