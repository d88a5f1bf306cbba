#pragma once

#include "platform/theme/Theme.h"

#include <QEvent>

#include <memory>

class QObject;

// The current theme and the theme-change message. Registered objects receive a
// ThemeChangeEvent with code 1, 2 and 3 around a change of the theme, of the application's
// palette or of its style, 4 when the application becomes active and 5 when it becomes
// inactive.
namespace theme {

enum ThemeChangeCode
{
    BeforeThemeChange = 1,
    ThemeChanged = 2,
    AfterThemeChange = 3,
    ApplicationActivated = 4,
    ApplicationDeactivated = 5,
};

class ThemeChangeEvent : public QEvent
{
public:
    static QEvent::Type eventType();

    explicit ThemeChangeEvent(int code) : QEvent(eventType()), m_code(code) {}
    int code() const { return m_code; }

private:
    int m_code;
};

// The default theme until another one is made current.
Theme &CurrentTheme();
// Makes the theme current between codes 1 and 2; returns the theme it replaces.
std::unique_ptr<Theme> SetCurrentTheme(std::unique_ptr<Theme> theme);

void AddThemeNotification(QObject *AObject);
void RemoveThemeNotification(QObject *AObject);

// Delivers the code to every registered object at once.
void SendThemeChange(int code);

} // namespace theme
