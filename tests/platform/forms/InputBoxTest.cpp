#include "platform/forms/InputBox.h"
#include "tests/support/InputBoxRecorder.h"
#include "tests/support/ModalWindowAnswer.h"

#include <QInputDialog>
#include <QPushButton>

#include <gtest/gtest.h>

using forms::InputQuery;

namespace {

// Shows the real box for the time of one call.
class RealInputBox
{
public:
    RealInputBox() : m_previous(forms::setInputResponder({})) {}
    ~RealInputBox() { forms::setInputResponder(std::move(m_previous)); }
    RealInputBox(const RealInputBox &) = delete;
    RealInputBox &operator=(const RealInputBox &) = delete;

private:
    forms::InputResponder m_previous;
};

} // namespace

TEST(InputBoxTest, anAcceptedBoxGivesTheTextAndACancelledOneKeepsTheValue)
{
    InputBoxRecorder inputs;
    inputs.answer(true, QStringLiteral("zambrino"));
    inputs.answer(false, QStringLiteral("verworfen"));
    QString value = QStringLiteral("zmb");
    EXPECT_TRUE(InputQuery(QStringLiteral("Datenbank"), QStringLiteral("Name:"), value));
    EXPECT_EQ(value, "zambrino");
    EXPECT_FALSE(InputQuery(QStringLiteral("Datenbank"), QStringLiteral("Name:"), value));
    EXPECT_EQ(value, "zambrino");

    ASSERT_EQ(inputs.count(), 2);
    EXPECT_EQ(inputs.shown().first().caption, "Datenbank");
    EXPECT_EQ(inputs.shown().first().prompt, "Name:");
    EXPECT_EQ(inputs.shown().first().value, "zmb");
    EXPECT_EQ(inputs.last().value, "zambrino");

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
            box.reject();
        });
    EXPECT_EQ(value, "mittag");
}
