/*
 * Wraps a QSystemTrayIcon that is shown only while a notification area exists, and passes on only
 * its double-click activations, as OnDblClick. Availability comes from one process-wide check that
 * tests may replace; while that check is empty, Qt's own query answers.
 */
#include "platform/forms/TrayIcon.h"

#include "platform/forms/ExceptionRouting.h"

#include <QMenu>

#include <utility>

namespace forms {

namespace {

TrayIcon::AvailabilityCheck &availabilityCheck()
{
    // Created empty on first use and shared by every TrayIcon.
    static TrayIcon::AvailabilityCheck check;
    return check;
}

} // namespace

TrayIcon::TrayIcon(QObject *parent) : QObject(parent)
{
    connect(&m_icon, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::DoubleClick)
                    guarded(this, [this] { emit OnDblClick(); });
            });
}

bool TrayIcon::isAvailable()
{
    const AvailabilityCheck &check = availabilityCheck();
    return check ? check() : QSystemTrayIcon::isSystemTrayAvailable();
}

TrayIcon::AvailabilityCheck TrayIcon::setAvailabilityCheck(AvailabilityCheck check)
{
    return std::exchange(availabilityCheck(), std::move(check));
}

void TrayIcon::setActive(bool active)
{
    // Asking for an active icon where no area exists leaves Active false and the icon hidden.
    m_active = active && isAvailable();
    m_icon.setVisible(m_active);
}

void TrayIcon::setPopupMenu(QMenu *menu)
{
    m_icon.setContextMenu(menu);
}

} // namespace forms
