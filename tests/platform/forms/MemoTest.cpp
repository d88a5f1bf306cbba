#include "platform/forms/Memo.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Types each character as a key of its own, umlauts included.
void type(QWidget &widget, const QString &text)
{
    for (const QChar c : text) {
        QKeyEvent key(QEvent::KeyPress, c == u'\n' ? Qt::Key_Return : Qt::Key_unknown,
                      Qt::NoModifier, c == u'\n' ? QStringLiteral("\r") : QString(c));
        QApplication::sendEvent(&widget, &key);
    }
}

} // namespace

TEST(MemoTest, MaxLengthCutsWhatTheUserTypesOrPastesBeyondIt)
{
    forms::Memo memo;
    memo.setMaxLength(10);
    type(memo, QStringLiteral("Tomate\nKäse und mehr"));
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("Tomate\nKäs"));

    QTest::keyClick(&memo, Qt::Key_Backspace);
    QGuiApplication::clipboard()->setText(QStringLiteral("'\"XYZ"));
    memo.paste();
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("Tomate\nKä'"));

    memo.selectAll();
    memo.paste(); // replacing the whole text leaves room for all of it
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("'\"XYZ"));
}

TEST(MemoTest, MaxLengthNeverCutsTheProgramsText)
{
    forms::Memo memo;
    memo.setMaxLength(3);
    memo.setPlainText(QStringLiteral("lang genug"));
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("lang genug"));
    memo.moveCursor(QTextCursor::End);
    type(memo, QStringLiteral("!"));
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("lang genug"));

    memo.setMaxLength(0);
    type(memo, QStringLiteral("!"));
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("lang genug!"));
}

// Without WantTabs, Tab never types, not even where no other control takes the focus, and no
// handler sees it as a character; with it, Tab types a tab.
TEST(MemoTest, TabTypesOnlyWhenTheMemoWantsTabs)
{
    forms::Memo memo;
    memo.show();
    memo.setFocus();
    QString pressed;
    QObject::connect(&memo, &forms::Memo::OnKeyPress, [&](QChar &key) { pressed += key; });
    EXPECT_FALSE(memo.WantTabs());
    for (const Qt::KeyboardModifiers modifiers : {Qt::NoModifier, Qt::ShiftModifier}) {
        QTest::keyClick(&memo, Qt::Key_Tab, modifiers);
        QTest::keyClick(&memo, Qt::Key_Backtab, modifiers);
    }
    QTest::keyClick(&memo, Qt::Key_Return);
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("\n"));
    EXPECT_EQ(pressed, QStringLiteral("\r"));

    memo.setWantTabs(true);
    QTest::keyClick(&memo, Qt::Key_Tab);
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("\n\t"));
}
