/*
 * Tests the theme notification hub through a Listener that registers itself on construction and
 * unregisters on destruction. For each ThemeChangeEvent it records the code and the theme current
 * at that moment. The tests cover the codes around SetCurrentTheme, objects that were removed,
 * activation changes of the application, and the delayed notice after a palette change.
 */
#include "platform/theme/ThemeChangeHub.h"
#include "platform/forms/ApplicationState.h"
#include "platform/theme/DefaultTheme.h"
#include "tests/support/RecordingTheme.h"

#include <QApplication>
#include <QPalette>

#include <gtest/gtest.h>

using namespace theme;

namespace {

// Records the codes it receives and the theme that is current at each.
class Listener : public QObject
{
public:
    Listener() { AddThemeNotification(this); }
    ~Listener() override { RemoveThemeNotification(this); }

    QList<int> codes;
    QList<Theme *> themes;

protected:
    // Other events go to QObject; returning true marks the theme event as handled.
    bool event(QEvent *event) override
    {
        if (event->type() != ThemeChangeEvent::eventType())
            return QObject::event(event);
        codes << static_cast<ThemeChangeEvent *>(event)->code();
        // Recording the current theme shows whether each code arrives before or after the switch.
        themes << &CurrentTheme();
        return true;
    }
};

} // namespace

TEST(ThemeChangeHubTest, aNewThemeIsAnnouncedBeforeDuringAndAfterTheChange)
{
    Listener listener;
    Theme *before = &CurrentTheme();
    auto previous = SetCurrentTheme(std::make_unique<RecordingTheme>());
    Theme *after = &CurrentTheme();

    EXPECT_EQ(previous.get(), before);
    EXPECT_EQ(listener.codes, (QList<int>{1, 2, 3}));
    // Code 1 arrives while the old theme is still current; codes 2 and 3 arrive after the swap.
    EXPECT_EQ(listener.themes, (QList<Theme *>{before, after, after}));

    // Putting the original theme back keeps later tests on it; the RecordingTheme handed back here
    // is dropped.
    SetCurrentTheme(std::move(previous));
    EXPECT_EQ(&CurrentTheme(), before);
}

TEST(ThemeChangeHubTest, removedObjectsHearNothing)
{
    Listener kept;
    {
        Listener removed;
        SendThemeChange(ThemeChanged);
        EXPECT_EQ(removed.codes, QList<int>{2});
    }
    auto *late = new Listener;
    // Unregistered while still alive, so the next send must not reach it.
    RemoveThemeNotification(late);
    SendThemeChange(AfterThemeChange);
    EXPECT_TRUE(late->codes.isEmpty());
    // kept was registered for both sends and hears 2, then 3.
    EXPECT_EQ(kept.codes, (QList<int>{2, 3}));
    delete late;
}

TEST(ThemeChangeHubTest, applicationActivationSendsFourAndDeactivationFive)
{
    auto &state = forms::ApplicationState::instance();
    const bool wasActive = state.isActive();
    // Starting from active makes the first setActive(false) a real change.
    state.setActive(true);
    {
        Listener listener;
        state.setActive(false);
        EXPECT_FALSE(state.isActive());
        // A second false is not a change, so only one 5 is expected before the 4.
        state.setActive(false);
        state.setActive(true);
        EXPECT_EQ(listener.codes, (QList<int>{5, 4}));
    }
    state.setActive(wasActive);
}

TEST(ThemeChangeHubTest, aPaletteChangeIsAnnouncedOnceAfterwards)
{
    Listener listener;
    const QPalette previous = QApplication::palette();
    QPalette palette = previous;
    palette.setColor(QPalette::Button, QColor(1, 2, 3));
    QApplication::setPalette(palette);
    // setPalette sends nothing at once; the codes 1, 2, 3 appear only once queued events are
    // processed.
    EXPECT_TRUE(listener.codes.isEmpty());
    QCoreApplication::processEvents();
    EXPECT_EQ(listener.codes, (QList<int>{1, 2, 3}));

    QApplication::setPalette(previous);
    // The restore notice is processed here, while this test still controls the event loop.
    QCoreApplication::processEvents();
}
