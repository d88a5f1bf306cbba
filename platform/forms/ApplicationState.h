#pragma once

#include <QObject>

namespace forms {

// Whether the program is the active application: one of its windows is the active window.
// Controls ask it on focus exit; tests set it to play the program in the background.
class ApplicationState : public QObject
{
    Q_OBJECT
public:
    static ApplicationState &instance();

    bool isActive() const { return m_active; }
    void setActive(bool active);

signals:
    void activeChanged(bool active);

private:
    explicit ApplicationState(QObject *parent);

    bool m_active;
};

} // namespace forms
