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
