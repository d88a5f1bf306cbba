#pragma once

#include "platform/forms/Color.h"
#include "platform/forms/ExceptionRouting.h"
#include "platform/forms/Focus.h"
#include "platform/forms/KeyPhases.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QWidget>

#include <optional>

namespace forms {

// A text control of the program's forms on a Qt widget: its fill colour, and its handlers in the
// order the program's controls expect them. Subclasses override a handler and call the inherited
// one where the platform's handling belongs; each default emits the matching event, a signal of
// the concrete control (Control, which derives from WinControl<Control, ...>):
//
//   CMEnter, CMExit            the focus enters or leaves the control within its window
//                              (ActiveControlEvent), not when another window takes over
//   KeyDown, KeyPress          the two phases of a key (KeyPhases.h); setting the key to 0 or the
//                              character to a null character drops it before the control
//   MouseDown, MouseUp         after the widget handled the press or release
//   Change                     the text changed, as each control defines it
//   Resize
//
// and, without events: CMMouseEnter and CMMouseLeave (the pointer), CMEnabledChanged,
// CMActivate and CMDeactivate (the control's window becomes active or inactive), and WMNCPaint,
// which paints over the edge round the text once the widget painted itself.
template <class Control, class QtWidget> class WinControl : public QtWidget
{
public:
    explicit WinControl(QWidget *parent = nullptr) : QtWidget(parent) { trackActiveControls(); }

    // The fill of the text area; the desktop's window colour until it is set. A system colour
    // is taken from the palette when it is set.
    TColor Color() const { return m_color; }
    void setColor(TColor color)
    {
        m_color = color;
        QPalette palette = this->palette();
        palette.setColor(QPalette::Base, toQColor(color));
        this->setPalette(palette);
    }

    // The control holds the keyboard focus.
    bool Focused() const { return this->hasFocus(); }

protected:
    virtual void CMEnter() { emit control().OnEnter(); }
    virtual void CMExit() { emit control().OnExit(); }
    virtual void KeyDown(int &Key, Qt::KeyboardModifiers Shift)
    {
        emit control().OnKeyDown(Key, Shift);
    }
    virtual void KeyPress(QChar &Key) { emit control().OnKeyPress(Key); }
    virtual void MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, QPoint At)
    {
        emit control().OnMouseDown(Button, Shift, At);
    }
    virtual void MouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, QPoint At)
    {
        emit control().OnMouseUp(Button, Shift, At);
    }
    virtual void Change() { emit control().OnChange(); }
    virtual void Resize() { emit control().OnResize(); }
    virtual void CMMouseEnter() {}
    virtual void CMMouseLeave() {}
    virtual void CMEnabledChanged() {}
    virtual void CMActivate() {}
    virtual void CMDeactivate() {}
    virtual void WMNCPaint() {}

    // For the concrete control's change notice.
    void runChange()
    {
        guarded(this, [this] { Change(); });
    }

    bool event(QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type == ActiveControlEvent::enterType() || type == ActiveControlEvent::exitType()) {
            guarded(this, [&] { type == ActiveControlEvent::enterType() ? CMEnter() : CMExit(); });
            return true;
        }
        const bool handled = QtWidget::event(event);
        switch (type) {
        case QEvent::Paint:
            guarded(this, [this] { WMNCPaint(); });
            break;
        case QEvent::WindowActivate:
            guarded(this, [this] { CMActivate(); });
            break;
        case QEvent::WindowDeactivate:
            guarded(this, [this] { CMDeactivate(); });
            break;
        default:
            break;
        }
        return handled;
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        std::optional<QString> passed;
        guarded(this, [&] { passed = keyPhases(*event); });
        if (!passed) {
            event->accept();
            return;
        }
        if (*passed == TypedText(*event)) {
            QtWidget::keyPressEvent(event);
            return;
        }
        // Some of the characters were dropped: the widget types the others.
        QKeyEvent rest(event->type(), event->key(), event->modifiers(), *passed,
                       event->isAutoRepeat());
        QtWidget::keyPressEvent(&rest);
    }

    void inputMethodEvent(QInputMethodEvent *event) override
    {
        QString passed;
        guarded(this, [&] {
            passed = CheckedText(event->commitString(), [this](QChar &c) { KeyPress(c); });
        });
        if (passed == event->commitString()) {
            QtWidget::inputMethodEvent(event);
            return;
        }
        QInputMethodEvent checked(event->preeditString(), event->attributes());
        checked.setCommitString(passed, event->replacementStart(), event->replacementLength());
        QtWidget::inputMethodEvent(&checked);
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        QtWidget::mousePressEvent(event);
        guarded(this, [&] {
            MouseDown(event->button(), event->modifiers(), event->position().toPoint());
        });
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        QtWidget::mouseReleaseEvent(event);
        guarded(this,
                [&] { MouseUp(event->button(), event->modifiers(), event->position().toPoint()); });
    }

    void enterEvent(QEnterEvent *event) override
    {
        QtWidget::enterEvent(event);
        guarded(this, [this] { CMMouseEnter(); });
    }

    void leaveEvent(QEvent *event) override
    {
        QtWidget::leaveEvent(event);
        guarded(this, [this] { CMMouseLeave(); });
    }

    void changeEvent(QEvent *event) override
    {
        QtWidget::changeEvent(event);
        if (event->type() == QEvent::EnabledChange)
            guarded(this, [this] { CMEnabledChanged(); });
    }

    void resizeEvent(QResizeEvent *event) override
    {
        QtWidget::resizeEvent(event);
        guarded(this, [this] { Resize(); });
    }

private:
    Control &control() { return static_cast<Control &>(*this); }

    // What of the key goes on to the widget after both phases; nothing when it was dropped.
    std::optional<QString> keyPhases(const QKeyEvent &event)
    {
        int key = KeyCode(event);
        KeyDown(key, event.modifiers());
        if (key == 0)
            return std::nullopt;
        const QString typed = TypedText(event);
        QString passed = CheckedText(typed, [this](QChar &c) { KeyPress(c); });
        if (passed.isEmpty() && !typed.isEmpty())
            return std::nullopt;
        return passed;
    }

    TColor m_color = clWindow;
};

} // namespace forms
