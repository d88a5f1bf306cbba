#pragma once

#include <QObject>
#include <QPointer>
#include <QSystemTrayIcon>

#include <functional>

class QMenu;

namespace forms {

// The program's icon in the desktop's notification area. It becomes active only where the
// desktop offers a notification area, so a window never hides into an icon that is not there.
class TrayIcon : public QObject
{
    Q_OBJECT
public:
    explicit TrayIcon(QObject *parent = nullptr);

    // Whether the desktop offers a notification area now.
    static bool isAvailable();
    // Replaces the question (tests stand in for a desktop with or without one); returns the
    // one it replaces. An empty one asks the desktop again.
    using AvailabilityCheck = std::function<bool()>;
    static AvailabilityCheck setAvailabilityCheck(AvailabilityCheck check);

    bool Active() const { return m_active; }
    // Shows the icon when the notification area is there; Active tells whether it is shown.
    void setActive(bool active);

    void setIcon(const QIcon &icon) { m_icon.setIcon(icon); }
    void setHint(const QString &hint) { m_icon.setToolTip(hint); }
    void setPopupMenu(QMenu *menu);

    // The icon itself, for what the desktop reports about it.
    QSystemTrayIcon &icon() { return m_icon; }

signals:
    void OnDblClick();

private:
    QSystemTrayIcon m_icon;
    bool m_active = false;
};

} // namespace forms
