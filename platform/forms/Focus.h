#pragma once

#include <QEvent>

class QWidget;

namespace forms {

// Whether the control could take the focus now: it and its window are shown and enabled.
bool CanFocus(const QWidget &control);

// Entering and leaving a control as a form sees it: a window's active control changes only when
// the focus moves to another control of the same window. Switching to another window or
// application, or opening a popup, neither leaves nor enters a control.
class ActiveControlEvent : public QEvent
{
public:
    static QEvent::Type enterType();
    static QEvent::Type exitType();

    explicit ActiveControlEvent(QEvent::Type type) : QEvent(type) {}
};

// Starts sending ActiveControlEvent; controls that handle entering and leaving call it when they
// are created. Repeated calls do nothing.
void trackActiveControls();

} // namespace forms
