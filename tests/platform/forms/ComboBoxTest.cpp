/*
 * Tests that ComboBox reports each typed change through OnChange. It does not add the typed text
 * as an item or select a matching one when an edit is confirmed with Return or focus leaves.
 */
#include "platform/forms/ComboBox.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace forms;

TEST(ComboBoxTest, finishingAnEditNeitherChoosesNorAddsAnEntry)
{
    QWidget window;
    auto *combo = new ComboBox(&window);
    auto *other = new QLineEdit(&window);
    other->move(0, 40);
    combo->addItems({QStringLiteral("Mild"), QStringLiteral("Scharf")});
    int changes = 0;
    QObject::connect(combo, &ComboBox::OnChange, [&] { ++changes; });
    window.show();
    QApplication::setActiveWindow(&window);
    // Focus changes only take effect in an active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    combo->setFocus();
    combo->lineEdit()->clear();
    QTest::keyClicks(combo, QStringLiteral("Pikant"));
    QTest::keyClick(combo, Qt::Key_Return);
    other->setFocus();
    combo->setFocus();
    combo->setEditText(QStringLiteral("scharf"));
    other->setFocus();

    // Only the six keystrokes of Pikant count. Clearing the edit, Return, focus changes and
    // setEditText emit nothing.
    EXPECT_EQ(changes, 6) << "one for each typed character";
    EXPECT_EQ(combo->count(), 2);
    // scharf differs from the item Scharf only in case, yet the first item stays selected.
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_EQ(combo->currentText(), QStringLiteral("scharf"));
}
