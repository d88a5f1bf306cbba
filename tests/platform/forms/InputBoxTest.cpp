/*
 * Tests InputQuery through two paths. The InputBoxRecorder test support answers the calls from
 * queued answers and records what each box would have shown. RealInputBox clears the responder for
 * its lifetime, so the real QInputDialog appears and answerModalWindow answers it. The tests check
 * that the value changes only on accept, which buttons the real box shows, and that its width fits
 * the caption and keeps the prompt on one line.
 */
#include "platform/forms/InputBox.h"
#include "tests/support/InputBoxRecorder.h"
#include "tests/support/ModalWindowAnswer.h"

#include "tests/controls/WidgetRendering.h"

#include <QDir>
#include <QFontDatabase>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include <gtest/gtest.h>

using forms::InputQuery;

namespace {

// Shows the real box for the time of one call.
class RealInputBox
{
public:
    // setInputResponder returns the responder it replaces; keeping it in the initializer makes the
    // swap happen at construction.
    RealInputBox() : m_previous(forms::setInputResponder({})) {}
    ~RealInputBox() { forms::setInputResponder(std::move(m_previous)); }
    // Copying is deleted, so the saved responder is put back exactly once.
    RealInputBox(const RealInputBox &) = delete;
    RealInputBox &operator=(const RealInputBox &) = delete;

private:
    forms::InputResponder m_previous;
};

} // namespace

TEST(InputBoxTest, anAcceptedBoxGivesTheTextAndACancelledOneKeepsTheValue)
{
    InputBoxRecorder inputs;
    // Answers are used in order: the first call accepts "zambrino", the second cancels with other
    // text.
    inputs.answer(true, QStringLiteral("zambrino"));
    inputs.answer(false, QStringLiteral("verworfen"));
    QString value = QStringLiteral("zmb");
    EXPECT_TRUE(InputQuery(QStringLiteral("Datenbank"), QStringLiteral("Name:"), value));
    EXPECT_EQ(value, "zambrino");
    // A cancelled box returns false and leaves value as it was, whatever text the answer held.
    EXPECT_FALSE(InputQuery(QStringLiteral("Datenbank"), QStringLiteral("Name:"), value));
    EXPECT_EQ(value, "zambrino");

    ASSERT_EQ(inputs.count(), 2);
    EXPECT_EQ(inputs.shown().first().caption, "Datenbank");
    EXPECT_EQ(inputs.shown().first().prompt, "Name:");
    EXPECT_EQ(inputs.shown().first().value, "zmb");
    // The last record shows the value the second call started from, which the first answer had
    // set.
    EXPECT_EQ(inputs.last().value, "zambrino");

    // No answer is queued for a third call; the recorder then acts like Enter, returning true and
    // keeping the value.
    EXPECT_TRUE(InputQuery(QStringLiteral("Datenbank"), QStringLiteral("Name:"), value))
        << "unanswered: as Enter";
    EXPECT_EQ(value, "zambrino");
}

TEST(InputBoxTest, theRealBoxShowsPromptAndValueAndGermanButtons)
{
    RealInputBox real;
    QString value = QStringLiteral("zmb");
    answerModalWindow<QInputDialog>(
        [&] {
            EXPECT_TRUE(InputQuery(QStringLiteral("Datenbank"),
                                   QStringLiteral("Name der neuen Datenbank:"), value));
        },
        [](QInputDialog &box) {
            EXPECT_EQ(box.windowTitle(), "Datenbank");
            EXPECT_EQ(box.labelText(), "Name der neuen Datenbank:");
            EXPECT_EQ(box.textValue(), "zmb");
            QStringList buttons;
            for (QPushButton *button : box.findChildren<QPushButton *>())
                buttons.append(button->text());
            // Sorting makes the check independent of how the style orders the buttons.
            buttons.sort();
            EXPECT_EQ(buttons, (QStringList{"Abbrechen", "OK"}));
            box.setTextValue(QStringLiteral("mittag"));
            box.accept();
        });
    EXPECT_EQ(value, "mittag");

    answerModalWindow<QInputDialog>(
        [&] {
            EXPECT_FALSE(InputQuery(QStringLiteral("Datenbank"), QStringLiteral("Name:"), value));
        },
        [](QInputDialog &box) {
            box.setTextValue(QStringLiteral("anders"));
            // Rejecting keeps value unchanged, even though the box's text was changed.
            box.reject();
        });
    EXPECT_EQ(value, "mittag");
}

// The frame shows the whole caption (beside the window icon and the title bar's buttons) and the
// prompt stands on one line; a caption too long for any screen is cut at two thirds of it.
TEST(InputBoxTest, theRealBoxIsWideEnoughForItsCaptionAndPrompt)
{
    RealInputBox real;
    const struct
    {
        const char *name;
        QString caption;
        QString prompt;
        const char *png;
    } cases[] = {
        {"database name", QStringLiteral("Datenbankname eingeben"),
         QStringLiteral("Bitte geben Sie den Datenbankname an"), "inputbox-database-name.png"},
        {"endless caption", QStringLiteral("Datenbankname eingeben ").repeated(20),
         QStringLiteral("Name:"), nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QString value = QStringLiteral("zmb");
        answerModalWindow<QInputDialog>(
            [&] { InputQuery(c.caption, c.prompt, value); },
            [&](QInputDialog &box) {
                // Two thirds of the screen's available width caps the box.
                const int widest = box.screen()->availableGeometry().width() * 2 / 3;
                const int titleBar = box.style()->pixelMetric(QStyle::PM_TitleBarHeight);
                // Caption width plus three title bar heights for the icon and the buttons: a text
                // of 200 pixels with a 30 pixel bar needs 290.
                const int caption =
                    QFontMetrics(QFontDatabase::systemFont(QFontDatabase::TitleFont))
                        .horizontalAdvance(c.caption) +
                    3 * titleBar;
                // The lower bound is capped at the widest allowed, so the endless caption only has
                // to reach that cap.
                EXPECT_GE(box.width(), std::min(caption, widest));
                EXPECT_LE(box.width(), widest);
                const QLabel *prompt = box.findChild<QLabel *>();
                ASSERT_NE(prompt, nullptr);
                // The prompt label is at least as wide as its whole text, so the prompt stands on
                // one line.
                EXPECT_GE(prompt->width(), prompt->fontMetrics().horizontalAdvance(c.prompt));
                if (c.png) {
                    QDir().mkpath(QStringLiteral(ZMB_TEST_OUTPUT_DIR));
                    EXPECT_TRUE(renderWidget(box).save(QStringLiteral(ZMB_TEST_OUTPUT_DIR "/") +
                                                       QLatin1String(c.png)));
                }
                // Rejecting closes the box so that InputQuery returns and the next case can run.
                box.reject();
            });
    }
}
