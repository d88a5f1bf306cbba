/*
 * Tests forms::TrayIcon. It can only be made active while the availability check reports a
 * notification area, and among the activations of its QSystemTrayIcon only a double-click becomes
 * OnDblClick.
 */
#include "platform/forms/TrayIcon.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using forms::TrayIcon;

namespace {

// A desktop with or without a notification area while it lives.
class Desktop
{
public:
    // Installs a check that always answers hasTray and keeps the check it replaced, which the
    // destructor puts back, so each Desktop affects only its own scope. Copying is deleted so the
    // restore happens exactly once.
    explicit Desktop(bool hasTray)
        : m_previous(TrayIcon::setAvailabilityCheck([hasTray] { return hasTray; }))
    {}
    ~Desktop() { TrayIcon::setAvailabilityCheck(std::move(m_previous)); }
    Desktop(const Desktop &) = delete;
    Desktop &operator=(const Desktop &) = delete;

private:
    TrayIcon::AvailabilityCheck m_previous;
};

} // namespace

TEST(TrayIconTest, becomesActiveOnlyWhereTheDesktopHasANotificationArea)
{
    TrayIcon icon;
    {
        const Desktop without(false);
        icon.setActive(true);
        EXPECT_FALSE(icon.Active());
    }
    const Desktop with(true);
    icon.setActive(true);
    EXPECT_TRUE(icon.Active());
    icon.setActive(false);
    EXPECT_FALSE(icon.Active());
}

TEST(TrayIconTest, reportsADoubleClickOnly)
{
    TrayIcon icon;
    QSignalSpy doubleClicks(&icon, &TrayIcon::OnDblClick);
    // The activation signal is emitted directly, with no real tray involved; the single Trigger
    // must not be counted.
    emit icon.icon().activated(QSystemTrayIcon::Trigger);
    emit icon.icon().activated(QSystemTrayIcon::DoubleClick);
    EXPECT_EQ(doubleClicks.count(), 1);
}
